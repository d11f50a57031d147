#include "controls/FigureField.h"

#include "model/StrToHan.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/StdCtrls.h"

#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace Tavrel {

namespace {

// The text, the write and the notices of either kind of field.
template <class Field, class Signal>
void JoinFigureField(Field* field, Signal textChanged, const QObject& context, std::function<UnicodeString()>& text,
                     std::function<void(const UnicodeString&)>& write, std::function<void()>& release,
                     std::function<void()> edited, std::function<void()> written)
{
    text = [field] { return field->Text(); };
    write = [field](const UnicodeString& t) { field->SetText(t); };
    release = [kept = QPointer<Field>(field)] {
        if (kept)
            kept->OnEdited = nullptr;
    };
    field->OnEdited = [edited = std::move(edited)](QObject*) { edited(); };
    // Connected after the field's own, so an edit has been taken when this runs.
    vcl::ConnectHandler(field, textChanged, &context, std::move(written));
}

} // namespace

FigureField::FigureField(TEdit* field, Changed changed) : changed_(std::move(changed))
{
    JoinFigureField(field, &QLineEdit::textChanged, context_, text_, write_, release_, [this] { Edit(); },
                    [this] { Written(); });
    Written();
}

FigureField::FigureField(TMemo* field, Changed changed) : changed_(std::move(changed))
{
    JoinFigureField(field, &QPlainTextEdit::textChanged, context_, text_, write_, release_, [this] { Edit(); },
                    [this] { Written(); });
    Written();
}

FigureField::~FigureField()
{
    release_();
}

void FigureField::Write(const nsDouble& value, const UnicodeString& text)
{
    value_ = value;
    edited_ = false;
    {
        const QScopedValueRollback writing(writing_, true);
        write_(text);
    }
    known_ = text_();
}

void FigureField::Show(const nsDouble& value, const UnicodeString& text)
{
    Write(value, text);
}

void FigureField::Take(const nsDouble& value, const UnicodeString& text)
{
    const bool changes = value.value != value_.value; // unset is a value of its own
    Write(value, text);
    if (changes && changed_)
        changed_(value_);
}

void FigureField::Leave(const std::optional<nsDouble>& kept, const std::function<nsDouble(const nsDouble&)>& cut,
                        const std::function<UnicodeString(const nsDouble&)>& text)
{
    const nsDouble value = value_;
    if (!edited_ || (kept && kept->value == value.value)) {
        Show(value, text(value));
        return;
    }
    const nsDouble cutValue = cut(value);
    Take(cutValue, text(cutValue));
}

void FigureField::Edit()
{
    edited_ = true;
    known_ = text_();
    const nsDouble value = TypedNumber(known_); // pasted full-width digits too
    if (value.value == value_.value)
        return;
    value_ = value;
    if (changed_)
        changed_(value_);
}

UnicodeString FigureEditingText(const nsDouble& value, int decimals)
{
    // Stored figures hold at most four decimals; six covers any the rules make.
    constexpr int kMostDecimals = 6;
    int shown = std::max(decimals, 0);
    while (shown < kMostDecimals && nsDouble(value.ToStr(shown, vtTruncate, true)).value != value.value)
        ++shown;
    return value.ToStr(shown, vtTruncate, true);
}

void FigureField::Written()
{
    // A write of the program's that did not come through Show (a field emptied with the others):
    // the rule takes its value as seen.
    if (writing_ || text_() == known_)
        return;
    known_ = text_();
    value_ = TypedNumber(known_);
    edited_ = false;
}

} // namespace Tavrel
