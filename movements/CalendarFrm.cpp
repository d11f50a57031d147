/*
 * Runs one modal date picker that carries a day from the target edit into the calendar and back.
 * Showing it reads TargetEdit, keys move the selected day, and OK writes that day back as text.
 * Keys pressed inside the calendar come through the event filter, which offers them to CMDialogKey
 * first and FormKeyDown second, so the same step rules hold wherever the focus is. GetCalendarForm
 * hands out the shared instance, so a caller must set TargetEdit before each showing.
 */
#include "movements/CalendarFrm.h"

#include "movements/MovementTexts.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/EventBoundary.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>

using namespace Qt::StringLiterals;

TCalendarForm* CalendarForm = nullptr;

TCalendarForm::TCalendarForm(QWidget* parent) : TForm(parent)
{
    setObjectName(u"CalendarForm"_s);
    SetCaption(u"日付の設定"_s);
    SetClientSize(260, 230);
    KeyPreview = true;
    MonthCalendar = new QCalendarWidget(this);
    MonthCalendar->setGeometry(4, 4, 252, 186);
    MonthCalendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    MonthCalendar->setFirstDayOfWeek(Qt::Sunday);
    MonthCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar->installEventFilter(this);
    // The focus usually sits in a view inside the calendar, so the filter must be on the inner
    // widgets too; on the calendar alone it would miss their keys.
    for (QWidget* part : MonthCalendar->findChildren<QWidget*>())
        part->installEventFilter(this);
    OKBtn = vcl::Place<TButton>(this, {52, 196, 75, 25}, u"OK"_s);
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this](QObject* s) { OKBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {133, 196, 75, 25}, u"ｷｬﾝｾﾙ"_s);
    CancelBtn->SetCancel(true);
    // Cancel closes through the modal result alone and leaves the target's text as it was.
    CancelBtn->ModalResult = mrCancel;
    OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnShow = [this](QObject* s) { FormShow(s); };
    FormCreate(this);
}

void TCalendarForm::FormCreate(QObject*)
{
    MonthCalendar->setSelectedDate(vcl::Date());
}

void TCalendarForm::FormShow(QObject*)
{
    // A person who opens the picker on a filled field expects to see that day, not the one
    // picked for some other field before.
    const QDate target = TargetEdit ? Tavrel::ConvertMovementDate(TargetEdit->Text()) : QDate();
    const QDate shown = target.isValid() ? target : vcl::Date();
    MonthCalendar->setSelectedDate(shown);
    // The page is turned explicitly because selecting the day that is already selected need not
    // bring back a month the person has browsed away from.
    MonthCalendar->setCurrentPage(shown.year(), shown.month());
}

void TCalendarForm::OKBtnClick(QObject*)
{
    if (TargetEdit)
        TargetEdit->SetText(Tavrel::MovementDateText(MonthCalendar->selectedDate()));
    SetModalResult(mrOk);
}

bool TCalendarForm::CMDialogKey(Word key)
{
    // Steps count in days and cross month ends: up from 3 May gives 26 April.
    static constexpr struct {
        Word key;
        int days;
    } kSteps[] = {{VK_LEFT, -1}, {VK_UP, -7}, {VK_RIGHT, 1}, {VK_DOWN, 7}};
    for (const auto& step : kSteps) {
        if (step.key == key) {
            MonthCalendar->setSelectedDate(MonthCalendar->selectedDate().addDays(step.days));
            return true;
        }
    }
    return false;
}

void TCalendarForm::FormKeyDown(QObject*, Word& Key, TShiftState)
{
    if (Key != VK_PRIOR && Key != VK_NEXT)
        return;
    // QDate::addMonths takes the last day of a shorter month, as the picker should.
    MonthCalendar->setSelectedDate(MonthCalendar->selectedDate().addMonths(Key == VK_PRIOR ? -1 : 1));
    // Zero marks the key as used; eventFilter relies on it to tell a page key from the rest.
    Key = 0;
}

bool TCalendarForm::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar's own view takes the keys first: arrows and page keys go to the form's rules.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        Word code = vcl::VirtualKeyOf(*key);
        // Some platforms report arrow keys with the keypad modifier, so it counts as plain.
        // Combinations with Shift, Ctrl or Alt stay with the calendar.
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (CMDialogKey(code))
                return true;
            FormKeyDown(this, code, 0);
            if (code == 0)
                return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

namespace Tavrel {

TCalendarForm* GetCalendarForm()
{
    if (!CalendarForm) {
        CalendarForm = new TCalendarForm();
        // The form has no parent to delete it, so it goes when the application quits. A form made
        // elsewhere skips this branch and is not deleted here.
        vcl::ConnectHandler(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
            delete CalendarForm;
            CalendarForm = nullptr;
        });
    }
    return CalendarForm;
}

} // namespace Tavrel
