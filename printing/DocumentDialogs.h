#pragma once
// The document editor's small dialogs: the date picker, which writes the picked date into the
// editor's date fields, and the dialog that edits one fixed text of the page.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <QCalendarWidget>

class TCalendarDocForm : public TForm {
    Q_OBJECT
public:
    explicit TCalendarDocForm(QWidget* parent = nullptr);

    QCalendarWidget* MonthCalendar = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void OkBtnClick(QObject* Sender);
};

class TLabelModifyForm : public TForm {
    Q_OBJECT
public:
    explicit TLabelModifyForm(QWidget* parent = nullptr);

    TEdit* LabelValEdit = nullptr;
    TButton* ModifyBtn = nullptr;
    TButton* CancelBtn = nullptr;
};

extern TCalendarDocForm* CalendarDocForm;
extern TLabelModifyForm* LabelModifyForm;
