#pragma once
// One number field of a window that works figures out from others (a price and its tax, a
// cost, a fee). The rule that takes the field's value hears of it only when the person's input
// changes the value: an edit whose text reads as another value than the one the rule last saw,
// or the person's value cut on leaving the field. The program's own writes of the text (filling
// the window, a rule's result, the format of entering and leaving, a field emptied) never reach
// the rule, and a text that reads as the value the rule saw ("1000" for "1,000") changes nothing.
// A text is read as the digits it shows: pasted full-width digits and separators are the number.
#include "foundation/nsNumber.h"
#include "platform/vcl/UnicodeString.h"

#include <QObject>

#include <functional>
#include <optional>

class TEdit;
class TMemo;

namespace Tavrel {

class FigureField {
public:
    using Changed = std::function<void(const nsDouble& value)>;

    // Takes over the field's OnEdited.
    FigureField(TEdit* field, Changed changed);
    FigureField(TMemo* field, Changed changed);
    ~FigureField();
    FigureField(const FigureField&) = delete;
    FigureField& operator=(const FigureField&) = delete;

    // The field's value: the one the program gave with its text, or the one its text reads as
    // after the person's edit or another write (unset for an empty field).
    const nsDouble& Value() const { return value_; }
    // True while the text is the person's: edited since the program last wrote it.
    bool Edited() const { return edited_; }
    UnicodeString Text() const { return text_(); }

    // The program shows a value: a fill, a rule's result, or the value held written in another
    // format on entering or leaving. The text is written and the value is the one given, which
    // the text may show cut; no rule runs.
    void Show(const nsDouble& value, const UnicodeString& text);
    // The person's value in another form, such as the typed value cut to the accuracy on
    // leaving: the text is written, and the rule hears of the value when it differs from the
    // one it saw.
    void Take(const nsDouble& value, const UnicodeString& text);

    // Leaving the field: a value the person typed is cut (to the field's decimals) and taken, so
    // that a cut that changes it runs the rule; a value not touched, or typed as `kept` (the
    // stored one), stands whole. The text is the one `text` gives for the value written.
    void Leave(const std::optional<nsDouble>& kept, const std::function<nsDouble(const nsDouble&)>& cut,
               const std::function<UnicodeString(const nsDouble&)>& text);

private:
    void Edit();
    void Written();
    void Write(const nsDouble& value, const UnicodeString& text);

    std::function<UnicodeString()> text_;
    std::function<void(const UnicodeString&)> write_;
    std::function<void()> release_;
    Changed changed_;
    nsDouble value_;       // the value the rule last saw
    UnicodeString known_;  // the text that goes with it
    bool edited_ = false;
    bool writing_ = false;
    QObject context_;      // ends the field's connection with this
};

// A figure written for editing: without separators, with at least the decimals given and all
// the value has beyond them, so that the text reads as the value itself.
UnicodeString FigureEditingText(const nsDouble& value, int decimals);

} // namespace Tavrel
