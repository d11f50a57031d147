#pragma once
// The two entry dialogs of the history frame (stocktaking, take-back): they open in
// reference mode on one goods number, a first press of the commit button starts the input,
// a second one writes it, and the undo button deletes a row of their own kind. What they
// share of that round (showing, cancelling, closing, the redisplay after a write) lives here;
// each dialog keeps its own rules for the header, the input and the writes.
#include "movements/HistoryDlgFrm.h"

class TEntryDlgForm : public THistoryDlgForm {
    Q_OBJECT
public:
    explicit TEntryDlgForm(QWidget* parent = nullptr);

    // Shows the goods number's history for reference, modally when not shown yet; true.
    bool ShipmentReference(const UnicodeString& goodsTurn, bool restorePosition);

    void FormCreate(QObject* Sender);
    // The title and the persons' list filled; in reference mode the focus where ReferenceFocus says.
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    // Cancels an input back to reference mode; closes the dialog in reference mode.
    void CancelBtnClick(QObject* Sender);
    // During an input a click on the grid abandons it; otherwise it shows the clicked row.
    void ShipmentGridClick(QObject* Sender) override;

protected:
    // The dialog's button that deletes a row of its own kind.
    virtual TButton* UndoButton() const = 0;
    // Where the focus goes when the dialog shows for reference: never the command button, so
    // that Enter does not start the command again unasked.
    virtual QWidget* ReferenceFocus() const = 0;
    std::vector<QWidget*> AllControls() const override;
    // Every control usable and empty, as at creation.
    void ResetInputs();
    // After a stored write or undo: reference mode, the history read again, the main window told.
    void Redisplay();
};
