#pragma once
// Answers message boxes for a test: records every box and answers from a queue.
// A box the test did not expect fails the test and is answered with 0.
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"

#include <deque>
#include <functional>
#include <vector>

namespace testing_support {

struct RecordedBox {
    vcl::MsgIcon icon;
    unsigned buttons;
    UnicodeString caption;
    UnicodeString text;
    UnicodeString details;
};

class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // Queues the answer for the next box (IDOK, IDYES, IDNO, IDCANCEL or 0 for a failed box).
    ScriptedBoxes& Answer(int result, bool checked = false);
    // Queues the answer for the next box, given after whileShown ran: what the box's own
    // event loop may do meanwhile (repaint the windows behind it, run their timers).
    ScriptedBoxes& AnswerAfter(std::function<void()> whileShown, int result);

    const std::vector<RecordedBox>& Shown() const { return shown_; }
    const RecordedBox& Last() const;
    size_t Pending() const { return answers_.size(); }

private:
    vcl::MessageBoxReply Respond(const vcl::MessageBoxRequest& request);

    struct Scripted {
        vcl::MessageBoxReply reply;
        std::function<void()> whileShown;
    };
    std::deque<Scripted> answers_;
    std::vector<RecordedBox> shown_;
    ScopedSeam<vcl::MessageBoxResponder> seam_;
};

} // namespace testing_support
