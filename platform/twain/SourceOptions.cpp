#include "platform/twain/SourceOptions.h"

#include "platform/twain/SaneLibrary.h"
#include "platform/twain/ScanWorker.h"
#include "platform/twain/SourceManager.h"

#include <QApplication>

#include <sane/saneopts.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace twain {

namespace {

// The SANE option of the name, or -1.
SANE_Int FindOptionNumber(SANE_Handle handle, const char* name)
{
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = Sane().get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
}

// The device's string list option as choices of a box, the current value chosen.
void FillChoices(QComboBox* box, SANE_Handle handle, const char* name)
{
    box->clear();
    const SANE_Int option = FindOptionNumber(handle, name);
    const SANE_Option_Descriptor* d = option > 0 ? Sane().get_option_descriptor(handle, option) : nullptr;
    if (!d || d->constraint_type != SANE_CONSTRAINT_STRING_LIST || !SANE_OPTION_IS_ACTIVE(d->cap)) {
        box->setEnabled(false);
        return;
    }
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
        box->addItem(QString::fromUtf8(*s));
    std::vector<char> value(static_cast<size_t>(d->size) + 1, 0);
    if (Sane().control_option(handle, option, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
        box->setCurrentText(QString::fromUtf8(value.data()));
}

void SetChoice(SANE_Handle handle, const char* name, const QString& text)
{
    const SANE_Int option = FindOptionNumber(handle, name);
    if (option <= 0 || text.isEmpty())
        return;
    QByteArray value = text.toUtf8();
    static_cast<void>(Sane().control_option(handle, option, SANE_ACTION_SET_VALUE, value.data(), nullptr)); // the device keeps its own value
}

// The window the source's dialog belongs to: the owner's window when it is on show, else the
// modal window at the time. A window of no parent is shut out by the modal dialog the scan is
// started from, and the scan would wait for a window that takes no click.
QWidget* DialogParent(QWidget* owner)
{
    if (owner && owner->window()->isVisible())
        return owner->window();
    return QApplication::activeModalWidget();
}

} // namespace

void ShowSourceDialog(QWidget* owner)
{
    Manager& m = M();
    m.dialog.reset(new SourceDialog(DialogParent(owner)));
    SourceDialog& d = *m.dialog.get();
    FillChoices(d.ModeBox, m.handle, SANE_NAME_SCAN_MODE);
    FillChoices(d.SourceBox, m.handle, SANE_NAME_SCAN_SOURCE);
    const SANE_Int res = FindOptionNumber(m.handle, SANE_NAME_SCAN_RESOLUTION);
    d.ResolutionBox->setRange(1, 4800);
    if (res > 0) {
        const SANE_Option_Descriptor* rd = Sane().get_option_descriptor(m.handle, res);
        SANE_Word value = 0;
        if (Sane().control_option(m.handle, res, SANE_ACTION_GET_VALUE, &value, nullptr) == SANE_STATUS_GOOD)
            d.ResolutionBox->setValue(rd->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(value)) : value);
    }
    d.OnScan = [&d, res] {
        Manager& mm = M();
        SetChoice(mm.handle, SANE_NAME_SCAN_MODE, d.ModeBox->currentText());
        SetChoice(mm.handle, SANE_NAME_SCAN_SOURCE, d.SourceBox->currentText());
        if (res > 0) {
            const SANE_Option_Descriptor* rd = Sane().get_option_descriptor(mm.handle, res);
            SANE_Word value = rd->type == SANE_TYPE_FIXED ? SANE_FIX(d.ResolutionBox->value()) : d.ResolutionBox->value();
            static_cast<void>(Sane().control_option(mm.handle, res, SANE_ACTION_SET_VALUE, &value, nullptr)); // the device rounds it
        }
        mm.feeder = d.SourceBox->currentText().contains(u"Feeder"_s, Qt::CaseInsensitive) ||
                    d.SourceBox->currentText().contains(u"ADF"_s);
        StartSheet();
    };
    d.OnCancel = [] {
        Manager& mm = M();
        if (mm.worker.joinable() && !mm.dialog->ScanBtn->isEnabled())
            mm.cancel = true; // the scan ends cancelled
        else
            Post(MSG_CLOSEDSREQ);
    };
    d.show();
}

// Whether the device reads from a feeder, as its source option says.
bool IsFeeder(SANE_Handle handle)
{
    const SANE_Int option = FindOptionNumber(handle, SANE_NAME_SCAN_SOURCE);
    const SANE_Option_Descriptor* d = option > 0 ? Sane().get_option_descriptor(handle, option) : nullptr;
    if (!d || d->type != SANE_TYPE_STRING)
        return false;
    std::vector<char> value(static_cast<size_t>(d->size) + 1, 0);
    if (Sane().control_option(handle, option, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    const QString text = QString::fromUtf8(value.data());
    return text.contains(u"Feeder"_s, Qt::CaseInsensitive) || text.contains(u"ADF"_s);
}

} // namespace twain
