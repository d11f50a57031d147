#include "controls/FigureField.h"

#include "platform/vcl/StdCtrls.h"

#include <utility>

namespace Tavrel {

FigureField::FigureField(TEdit* field, Changed changed)
    : text_([field] { return field->Text(); }), write_([field](const UnicodeString& t) { field->SetText(t); }),
      changed_(std::move(changed)), value_(nsDouble(field->Text()))
{
    field->OnEdited = [this](QObject*) { Edit(); };
}

FigureField::FigureField(TMemo* field, Changed changed)
    : text_([field] { return field->Text(); }), write_([field](const UnicodeString& t) { field->SetText(t); }),
      changed_(std::move(changed)), value_(nsDouble(field->Text()))
{
    field->OnEdited = [this](QObject*) { Edit(); };
}

void FigureField::Show(const nsDouble& value, const UnicodeString& text)
{
    value_ = value;
    edited_ = false;
    write_(text);
}

void FigureField::Take(const nsDouble& value, const UnicodeString& text)
{
    const bool changes = value.value != value_.value; // an unset value holds a value of its own
    value_ = value;
    edited_ = false;
    write_(text);
    if (changes && changed_)
        changed_(value_);
}

void FigureField::Edit()
{
    edited_ = true;
    const nsDouble value(text_());
    if (value.value == value_.value)
        return;
    value_ = value;
    if (changed_)
        changed_(value_);
}

} // namespace Tavrel
