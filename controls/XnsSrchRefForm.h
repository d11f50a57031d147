#pragma once
// The list window shared by every XnsSrchItemEdit: a frameless tool window over a list box.
// It never takes the focus: keys stay in the edit, which steers the list. A press anywhere
// outside the list and its edit closes it and goes on to what it was aimed at, so that a
// click meant for another field is never taken by the list.
#include <QWidget>

class QListWidget;
class XnsSrchItemEdit;

class XnsSrchRefForm : public QWidget {
    Q_OBJECT
public:
    XnsSrchRefForm();

    QListWidget* List() const { return list_; }
    int Tag = 0;                         // 1 while it shows as a drop-down list
    XnsSrchItemEdit* Owner = nullptr;    // the edit whose handlers the list's events reach

    // One window per run, created with the first edit and freed with the last.
    static XnsSrchRefForm& CreateRefForm();
    static void DeleteRefForm();
    static XnsSrchRefForm* Shared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While it shows, the window watches the whole program's mouse presses.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QListWidget* list_;   // owned by the window
};
