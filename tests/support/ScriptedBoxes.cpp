/*
 * Stands in as the message box responder for the object's lifetime, giving queued answers first
 * in, first out.
 */
#include "tests/support/ScriptedBoxes.h"

#include <gtest/gtest.h>

namespace testing_support {

// The seam is the last member, so the queue and the record exist before the responder is set and
// outlive it.
ScriptedBoxes::ScriptedBoxes()
    : seam_(vcl::SetMessageBoxResponder, [this](const vcl::MessageBoxRequest& r) { return Respond(r); })
{
}

ScriptedBoxes::~ScriptedBoxes()
{
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted box answer(s) were never used";
}

ScriptedBoxes& ScriptedBoxes::Answer(int result, bool checked)
{
    answers_.push_back({{result, checked}, {}});
    return *this;
}

ScriptedBoxes& ScriptedBoxes::AnswerAfter(std::function<void()> whileShown, int result)
{
    answers_.push_back({{result, false}, std::move(whileShown)});
    return *this;
}

const RecordedBox& ScriptedBoxes::Last() const
{
    if (shown_.empty())
        throw std::logic_error("no message box was shown");
    return shown_.back();
}

vcl::MessageBoxReply ScriptedBoxes::Respond(const vcl::MessageBoxRequest& request)
{
    // Recorded before anything else, so an unexpected box is in the record too.
    shown_.push_back({request.icon(), request.buttons(), request.caption, request.text, request.details});
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected message box: [" << request.caption.toStdString() << "] "
                      << request.text.toStdString();
        return {};
    }
    // Taken off the queue before whileShown runs, for a box shown from there must get the
    // following answer.
    const Scripted next = answers_.front();
    answers_.pop_front();
    if (next.whileShown)
        next.whileShown();
    return next.reply;
}

} // namespace testing_support
