/*
 * Lets the user pick a date or retype one text for the document editor. On OK the calendar writes
 * straight into DocumentForm's date fields. The label dialog changes nothing itself: its opener
 * puts the text into LabelValEdit beforehand and reads it back after mrOk.
 */
#include "printing/DocumentDialogs.h"

#include "platform/vcl/Clock.h"
#include "platform/vcl/Place.h"
#include "printing/DocumentFrm.h"

using namespace Qt::StringLiterals;

// The editor calls ShowModal through these pointers without a null check, so both forms must exist
// before a date field or page label is clicked.
TCalendarDocForm* CalendarDocForm = nullptr;
TLabelModifyForm* LabelModifyForm = nullptr;

TCalendarDocForm::TCalendarDocForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"CalendarDocForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetCaption(u"日付の設定"_s);
    SetClientSize(300, 250);
    MonthCalendar = new QCalendarWidget(this);
    MonthCalendar->setGeometry(6, 6, 288, 196);
    // Set once, when the program starts: the picker does not follow the document's date.
    MonthCalendar->setSelectedDate(vcl::Date());
    OkBtn = vcl::Place<TButton>(this, {92, 210, 96, 30}, u"OK"_s);
    CancelBtn = vcl::Place<TButton>(this, {196, 210, 96, 30}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    OkBtn->OnClick = [this](QObject* s) { OkBtnClick(s); };
    CancelBtn->OnClick = [this](QObject*) { SetModalResult(mrCancel); };
}

void TCalendarDocForm::OkBtnClick(QObject* /*Sender*/)
{
    const QDate picked = MonthCalendar->selectedDate();
    // Without an editor the picked date goes nowhere, yet the dialog still closes with mrOk.
    // Numbers get no leading zeros: 5 March 2024 gives 2024, 3 and 5.
    if (DocumentForm) {
        DocumentForm->YearEdit->SetText(QString::number(picked.year()));
        DocumentForm->MonthEdit->SetText(QString::number(picked.month()));
        DocumentForm->DayEdit->SetText(QString::number(picked.day()));
    }
    SetModalResult(mrOk);
}

TLabelModifyForm::TLabelModifyForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"LabelModifyForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetCaption(u"ラベルの変更"_s);
    SetClientSize(340, 84);
    LabelValEdit = vcl::Place<TEdit>(this, {10, 10, 320, 22});
    ModifyBtn = vcl::Place<TButton>(this, {124, 42, 100, 32}, u"変更"_s);
    CancelBtn = vcl::Place<TButton>(this, {230, 42, 100, 32}, u"ｷｬﾝｾﾙ"_s);
    ModifyBtn->SetDefault(true);
    CancelBtn->SetCancel(true);
    ModifyBtn->OnClick = [this](QObject*) { SetModalResult(mrOk); };
    CancelBtn->OnClick = [this](QObject*) { SetModalResult(mrCancel); };
    // Each showing starts in the text field, wherever the focus was left the time before.
    OnShow = [this](QObject*) { LabelValEdit->SetFocus(); };
}
