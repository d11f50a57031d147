#pragma once
// "日付の設定": the one date picker. A caller sets TargetEdit and shows it modally; OK writes
// the chosen day into the target as "yyyy/mm/dd". It opens on the target's date, or on today
// when the target holds none. The calendar is Japanese whatever the program's locale: month
// titles and weekday names in Japanese, weeks from Sunday, no week numbers.
#include "platform/vcl/Forms.h"

class QCalendarWidget;
class TButton;
class TEdit;

class TCalendarForm : public TForm {
    Q_OBJECT
public:
    explicit TCalendarForm(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    // The edit that receives the date; set before each showing.
    TEdit* TargetEdit = nullptr;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void OKBtnClick(QObject* Sender);
    // Left and right move a day, up and down a week; true when the key was one of them.
    bool CMDialogKey(Word key);
    // PageUp and PageDown move a month, keeping the day where the month has it.
    void FormKeyDown(QObject* Sender, Word& Key, TShiftState Shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TCalendarForm* CalendarForm;

namespace Tavrel {
// The program's date picker, made on first use when the form list has not made it.
TCalendarForm* GetCalendarForm();
} // namespace Tavrel
