#include "foundation/UnstorableTextBox.h"

#include "foundation/UnstorableText.h"
#include "foundation/dao/CodePagePassage.h"
#include "foundation/nsLib.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QWidget>

namespace Tavrel {

namespace {

// The control shows its text with the look-alikes the store will hold. Its change handlers
// are not called: the text looks as it did, and a handler could fill other inputs anew.
void ShowLookAlikesIn(QWidget* control)
{
    const QSignalBlocker blocker(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (const QString taken = TakeLookAlikes(edit->text()); taken != edit->text())
            edit->setText(taken);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        if (const QString taken = TakeLookAlikes(memo->toPlainText()); taken != memo->toPlainText())
            memo->setPlainText(taken);
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
        if (const QString taken = TakeLookAlikes(combo->currentText()); taken != combo->currentText())
            combo->setEditText(taken);
    }
}

} // namespace

bool RefuseUnstorableText(QWidget* owner, const std::vector<StoredTextField>& fields)
{
    for (const StoredTextField& field : fields) {
        const UnicodeString reason = UnstorableTextReason(field.Name, field.Text);
        if (reason.isEmpty())
            continue;
        nsLib::ErrMsgBox(owner, u"%s\n別の文字に置き換えてください。", reason);
        if (field.Control)
            field.Control->setFocus();
        return true;
    }
    for (const StoredTextField& field : fields)
        if (field.Control && !PassesCodePageUnchanged(field.Text))
            ShowLookAlikesIn(field.Control);
    return false;
}

} // namespace Tavrel
