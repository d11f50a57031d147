// The date picker, shown by the warehousing form's calendar button and answered by the
// modal-form seam, keys pressed into its calendar.
#include "tests/movements/WarehousingProject.h"

#include "movements/CalendarFrm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/ScriptedModal.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace warehousing_testing {
namespace {

// A click on the form's calendar button opens the picker, and a handler registered with
// ScriptedModal plays the user: it inspects the calendar or sends it keys, then clicks OK or
// Cancel. Control returns to the test after the handler has run, so results pass through variables
// captured by reference. SetUp puts the form into its warehousing mode first. The fixture has the
// same name as the program's global picker, which is therefore written ::CalendarForm.
class CalendarForm : public WarehousingProject {
protected:
    void SetUp() override
    {
        WarehousingProject::SetUp();
        form_->CallWarehousingManage();
    }
    // Shows the picker for the 仕入日 field, starting on a day, pressing keys, then OK or
    // cancel; the date the calendar ended on.
    QDate Pick(QDate start, const std::vector<Qt::Key>& keys, bool ok = true)
    {
        // Stays an invalid date if the picker never appears, so a comparison with an expected day
        // fails.
        QDate shown;
        testing_support::ScriptedModal modal;
        modal.On<TCalendarForm>([&](TCalendarForm& picker) {
            if (start.isValid())
                picker.MonthCalendar->setSelectedDate(start);
            // QCalendarWidget passes its focus to an inner view that handles the keys. They are
            // sent there directly, or to the calendar itself if it has no such proxy.
            QWidget* view = picker.MonthCalendar->focusProxy() ? picker.MonthCalendar->focusProxy()
                                                                : picker.MonthCalendar;
            for (Qt::Key key : keys)
                QTest::keyClick(view, key);
            // Read before the click, which ends this showing of the picker.
            shown = picker.MonthCalendar->selectedDate();
            (ok ? picker.OKBtn : picker.CancelBtn)->click();
        });
        form_->StockingDayRefBtn->click();
        EXPECT_EQ(modal.Shown().size(), 1u);
        return shown;
    }
};

TEST_F(CalendarForm, KeysMoveTheDate)
{
    struct Case {
        QDate start;
        std::vector<Qt::Key> keys;
        QDate shown;
    };
    // A month step keeps the day where it can and otherwise takes the last day of the month:
    // January 31 goes to February 29 in 2024 but to February 28 in 2023. Left and Right move one
    // day, Up and Down seven, so March 1 minus 7 days is February 23, 2024.
    const Case cases[] = {
        {QDate(2024, 1, 31), {Qt::Key_PageDown}, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), {Qt::Key_PageDown}, QDate(2023, 2, 28)},
        {QDate(2024, 1, 15), {Qt::Key_PageUp}, QDate(2023, 12, 15)},
        {QDate(2024, 3, 31), {Qt::Key_PageUp}, QDate(2024, 2, 29)},
        {QDate(2024, 12, 15), {Qt::Key_PageDown}, QDate(2025, 1, 15)},
        {QDate(2024, 3, 1), {Qt::Key_Left}, QDate(2024, 2, 29)},
        {QDate(2024, 3, 1), {Qt::Key_Up}, QDate(2024, 2, 23)},
        {QDate(2024, 2, 28), {Qt::Key_Right}, QDate(2024, 2, 29)},
        {QDate(2024, 12, 28), {Qt::Key_Down}, QDate(2025, 1, 4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(c.start, c.keys), c.shown) << c.start.toString(Qt::ISODate).toStdString();
}

TEST_F(CalendarForm, OkWritesTheDateAndCancelLeavesTheTarget)
{
    form_->StockingDayEdit->SetText(u"2020/05/05"_s);
    // The calendar stands on another day when Cancel is clicked, so the unchanged field shows that
    // the selection was not copied into it.
    Pick(QDate(2024, 1, 5), {}, false);
    EXPECT_EQ(form_->StockingDayEdit->Text(), u"2020/05/05"_s);
    // From January 5 one step right gives January 6, written with leading zeros for month and day.
    Pick(QDate(2024, 1, 5), {Qt::Key_Right});
    EXPECT_EQ(form_->StockingDayEdit->Text(), u"2024/01/06"_s);
}

TEST_F(CalendarForm, ThePickerOpensOnTheDateOfItsTargetElseToday)
{
    struct Case {
        QString target;
        QDate opened;
    };
    // A date without leading zeros is understood. Empty text, month 13 and a word are not dates
    // and open the picker on the current day, which these cases expect to be held at 2024/02/10.
    const Case cases[] = {
        {u"2026/12/13"_s, QDate(2026, 12, 13)},
        {u"2016/1/5"_s, QDate(2016, 1, 5)},
        {QString(), QDate(2024, 2, 10)},
        {u"2026/13/01"_s, QDate(2024, 2, 10)},
        {u"明日"_s, QDate(2024, 2, 10)},
    };
    for (const Case& c : cases) {
        // Each showing follows another that picked a different day.
        Pick(QDate(2023, 7, 7), {});
        // Must come after Pick, whose OK has just written 2023/07/07 into this same field.
        form_->StockingDayEdit->SetText(c.target);
        testing_support::ScriptedModal modal;
        modal.On<TCalendarForm>([&](TCalendarForm& picker) {
            EXPECT_EQ(picker.MonthCalendar->selectedDate(), c.opened) << c.target.toStdString();
            // The page shown is separate from the selected date in QCalendarWidget, so it is
            // checked on its own.
            EXPECT_EQ(picker.MonthCalendar->yearShown(), c.opened.year());
            EXPECT_EQ(picker.MonthCalendar->monthShown(), c.opened.month());
            picker.CancelBtn->click();
        });
        form_->StockingDayRefBtn->click();
        EXPECT_EQ(modal.Shown().size(), 1u);
        EXPECT_EQ(form_->StockingDayEdit->Text(), c.target) << "cancel leaves the target";
    }
}

TEST_F(CalendarForm, TheCalendarIsJapaneseFromSundayWithoutWeekNumbersWhateverTheLocale)
{
    // The picker made anew while the program's locale is English.
    struct DefaultLocale {
        // A default-constructed QLocale takes the current default. The destructor puts it back
        // however the test ends, so later tests do not run in English.
        QLocale saved;
        ~DefaultLocale() { QLocale::setDefault(saved); }
    } restore;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The existing picker was made under the earlier locale. Deleting it and clearing the pointer
    // makes the next click build a new one under English.
    delete ::CalendarForm;
    ::CalendarForm = nullptr;
    form_->StockingDayEdit->SetText(u"2026/12/13"_s);
    testing_support::ScriptedModal modal;
    modal.On<TCalendarForm>([&](TCalendarForm& picker) {
        QCalendarWidget& calendar = *picker.MonthCalendar;
        EXPECT_EQ(calendar.selectedDate(), QDate(2026, 12, 13));
        EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Sunday);
        EXPECT_EQ(calendar.verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
        // This name and the month button's below are object names internal to Qt, so another Qt
        // version could change them. The assertion then fails before a null pointer is used.
        const auto* view = calendar.findChild<QTableView*>(u"qt_calendar_calendarview"_s);
        ASSERT_NE(view, nullptr);
        // The top row holds the weekday names; a week-number column would stand first.
        const QAbstractItemModel& days = *view->model();
        EXPECT_EQ(days.index(0, 0).data().toString(), u"日"_s);
        EXPECT_EQ(days.index(0, 1).data().toString(), u"月"_s);
        EXPECT_EQ(days.index(0, 6).data().toString(), u"土"_s);
        const auto* month = calendar.findChild<QToolButton*>(u"qt_calendar_monthbutton"_s);
        ASSERT_NE(month, nullptr);
        EXPECT_TRUE(month->text().contains(u"12月"_s)) << month->text().toStdString();
        picker.CancelBtn->click();
    });
    form_->StockingDayRefBtn->click();
    EXPECT_EQ(modal.Shown().size(), 1u);
}

TEST_F(CalendarForm, F12OpensThePickerOnTheDateOfTheMode)
{
    testing_support::ScriptedModal modal;
    // Stays null unless the picker opens, so an F12 that does nothing fails the comparison below.
    TEdit* target = nullptr;
    modal.On<TCalendarForm>([&](TCalendarForm& picker) { target = picker.TargetEdit; });
    // The focus is in the note field, yet the picker must aim at the purchase date: the form's
    // mode chooses the target, not the field where the key was pressed.
    form_->NoteEdit->SetFocus();
    Press(form_->NoteEdit, Qt::Key_F12);
    EXPECT_EQ(target, form_->StockingDayEdit);
}

} // namespace
} // namespace warehousing_testing
