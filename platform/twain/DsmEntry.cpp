/*
 * Answers TWAIN messages by turning them into SANE calls and steps of the scan worker, with all
 * state in the one Manager that M() returns. Control messages pass through a switch on the data
 * type; finished images are handed over by a separate function. The order is nested: open the
 * manager, open a source, enable it, then undo these in reverse, and most messages out of turn
 * fail with TWCC_SEQERROR. The message and result queues are shared with the scan thread, so they
 * are touched here only under the manager's mutex.
 */
#include "platform/twain/DsmEntry.h"

#include "platform/twain/SaneCapability.h"
#include "platform/twain/SaneLibrary.h"
#include "platform/twain/ScanWorker.h"
#include "platform/twain/SourceDialog.h"
#include "platform/twain/SourceManager.h"
#include "platform/twain/SourceOptions.h"
#include "platform/vcl/FailureReasons.h"

#include <QInputDialog>
#include <QWidget>

#include <sane/sane.h>

#include <cstring>
#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace twain {

namespace {

// An empty chooser stands for the built-in dialog, so MSG_USERSELECT tests it before calling it.
SourceChooser& Chooser()
{
    static SourceChooser chooser;
    return chooser;
}

// Id is the list index plus one, which keeps 0 free for "no particular source" in MSG_OPENDS. Each
// copy stops one byte short of its field, and the memset has already zeroed that last byte, so the
// strings end properly whatever the length of the name.
void FillIdentity(TW_IDENTITY& id, size_t index, const std::string& name)
{
    std::memset(&id, 0, sizeof id);
    id.Id = static_cast<TW_UINT32>(index + 1);
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 9;
    id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(id.Manufacturer, "SANE", sizeof id.Manufacturer - 1);
    std::strncpy(id.ProductFamily, "SANE", sizeof id.ProductFamily - 1);
    std::strncpy(id.ProductName, name.c_str(), sizeof id.ProductName - 1);
}

TW_UINT16 Control(TW_IDENTITY* destination, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    Manager& m = M();
    switch (dat) {
    case DAT_PARENT:
        if (msg == MSG_OPENDSM) {
            if (m.open)
                return Fail(TWCC_SEQERROR);
            SANE_Int version = 0;
            const SaneEntries* sane = LoadSane();
            // LoadSane is asked instead of Sane() because the latter throws when the library
            // cannot be loaded; here that has to become a TWAIN failure.
            if (!sane || sane->init(&version, nullptr) != SANE_STATUS_GOOD)
                return Fail(TWCC_BUMMER);
            const SANE_Device** list = nullptr;
            m.devices.clear();
            // SANE_TRUE asks for local devices only. The list ends with a null pointer and belongs
            // to SANE, which may replace it at the next query, so the names are copied.
            if (sane->get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list)
                for (const SANE_Device** d = list; *d; ++d)
                    m.devices.emplace_back((*d)->name);
            // An open manager has at least one device: MSG_GETDEFAULT and MSG_OPENDS call front()
            // without looking. With none, SANE is shut down again and the manager stays closed.
            if (m.devices.empty()) {
                Sane().exit();
                return Fail(TWCC_NODS);
            }
            m.open = true;
            return TWRC_SUCCESS;
        }
        if (msg == MSG_CLOSEDSM) {
            // Refused while a source is open, because sane_exit would end the device handle that
            // m.handle still holds.
            if (!m.open || m.handle)
                return Fail(TWCC_SEQERROR);
            Sane().exit();
            m.open = false;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BUMMER);
    case DAT_IDENTITY: {
        if (!m.open)
            return Fail(TWCC_SEQERROR);
        auto* id = static_cast<TW_IDENTITY*>(data);
        switch (msg) {
        case MSG_GETDEFAULT:
            FillIdentity(*id, 0, m.devices.front());
            return TWRC_SUCCESS;
        case MSG_GETFIRST:
            // Rewinds the listing and falls into MSG_GETNEXT. With two devices, MSG_GETFIRST gives
            // Id 1, the next call Id 2, and the one after that TWRC_ENDOFLIST.
            m.nextListed = 0;
            [[fallthrough]];
        case MSG_GETNEXT:
            if (m.nextListed >= m.devices.size())
                return TWRC_ENDOFLIST;
            FillIdentity(*id, m.nextListed, m.devices[m.nextListed]);
            ++m.nextListed;
            return TWRC_SUCCESS;
        case MSG_USERSELECT: {
            QStringList names;
            for (const std::string& d : m.devices)
                names << QString::fromStdString(d);
            int chosen = -1;
            if (Chooser()) {
                chosen = Chooser()(names);
            } else {
                bool ok = false;
                const QString item = QInputDialog::getItem(nullptr, u"スキャナーの選択"_s, u"スキャナー"_s, names, 0, false, &ok);
                chosen = ok ? static_cast<int>(names.indexOf(item)) : -1;
            }
            // Covers both a cancel (-1) and an index beyond the list from a chooser set by the
            // caller; the identity is left untouched.
            if (chosen < 0 || chosen >= names.size())
                return TWRC_CANCEL;
            FillIdentity(*id, static_cast<size_t>(chosen), m.devices[static_cast<size_t>(chosen)]);
            return TWRC_SUCCESS;
        }
        case MSG_OPENDS: {
            if (m.handle)
                return Fail(TWCC_SEQERROR);
            std::string name = id->ProductName;
            // An identity without an Id or a name means the caller made no choice, so the first
            // device is opened.
            if (id->Id == 0 || name.empty())
                name = m.devices.front();
            if (Sane().open(name.c_str(), &m.handle) != SANE_STATUS_GOOD) {
                // A non-null handle is what marks a source as open in the other messages, so a
                // failed open must leave it null.
                m.handle = nullptr;
                return Fail(TWCC_NODS);
            }
            m.sourceName = name;
            FillIdentity(*id, 0, name);
            return TWRC_SUCCESS;
        }
        case MSG_CLOSEDS:
            if (!m.handle)
                return Fail(TWCC_SEQERROR);
            // The worker is stopped before the handle is cancelled and closed, so that the handle
            // does not vanish under a running scan. The queues are emptied after that, so that the
            // next source opened does not deliver what this one left behind.
            StopWorker();
            m.dialog.reset();
            Sane().cancel(m.handle);
            Sane().close(m.handle);
            m.handle = nullptr;
            m.enabled = false;
            {
                const std::scoped_lock lock(m.mutex);
                m.messages.clear();
                m.results.clear();
            }
            return TWRC_SUCCESS;
        default:
            return Fail(TWCC_BUMMER);
        }
    }
    case DAT_USERINTERFACE: {
        if (!m.handle)
            return Fail(TWCC_SEQERROR);
        if (msg == MSG_ENABLEDS) {
            if (m.enabled)
                return Fail(TWCC_SEQERROR);
            const auto* ui = static_cast<TW_USERINTERFACE*>(data);
            m.enabled = true;
            m.sheets = 0;
            // With ShowUI the dialog takes over from here. Without it there is nobody to start the
            // scan, so the first sheet starts at once, after m.feeder is set, since MSG_ENDXFER
            // reads it to decide whether another sheet follows.
            if (ui && ui->ShowUI) {
                ShowSourceDialog(static_cast<QWidget*>(ui->hParent));
            } else {
                m.feeder = IsFeeder(m.handle);
                StartSheet();
            }
            return TWRC_SUCCESS;
        }
        // Unlike MSG_CLOSEDS this keeps the handle, so the source can be enabled again without
        // being reopened.
        if (msg == MSG_DISABLEDS) {
            StopWorker();
            Sane().cancel(m.handle);
            m.dialog.reset();
            m.enabled = false;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BUMMER);
    }
    case DAT_EVENT: {
        auto* event = static_cast<TW_EVENT*>(data);
        // Set before any return, so that the caller never reads an old message from its own
        // structure.
        event->TWMessage = MSG_NULL;
        if (!m.enabled)
            return TWRC_NOTDSEVENT;
        const std::scoped_lock lock(m.mutex);
        if (m.messages.empty())
            return TWRC_NOTDSEVENT;
        // One message per call, oldest first; a caller that wants the queue empty repeats until
        // TWRC_NOTDSEVENT.
        event->TWMessage = m.messages.front();
        m.messages.pop_front();
        return TWRC_DSEVENT;
    }
    case DAT_PENDINGXFERS: {
        auto* pending = static_cast<TW_PENDINGXFERS*>(data);
        if (!m.handle)
            return Fail(TWCC_SEQERROR);
        if (msg == MSG_ENDXFER && m.feeder) {
            pending->Count = 0xFFFF; // a feeder does not know how many sheets it holds
            StartSheet();
            return TWRC_SUCCESS;
        }
        // Reached after a flatbed's single sheet and for any message other than MSG_ENDXFER:
        // scanning ends, and a count of 0 tells the caller that nothing follows. The dialog, if
        // there is one, stays open for another scan.
        StopWorker();
        Sane().cancel(m.handle);
        pending->Count = 0;
        if (m.dialog)
            m.dialog->SetScanning(false);
        return TWRC_SUCCESS;
    }
    case DAT_STATUS: {
        auto* status = static_cast<TW_STATUS*>(data);
        status->ConditionCode = m.condition;
        status->Reserved = 0;
        // Reading the condition clears it, so a second DAT_STATUS in a row reports TWCC_SUCCESS.
        m.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    case DAT_CAPABILITY: {
        auto* capability = static_cast<TW_CAPABILITY*>(data);
        if (!m.handle || !capability)
            return Fail(TWCC_SEQERROR);
        TW_UINT16 condition = TWCC_SUCCESS;
        TW_UINT16 rc = TWRC_FAILURE;
        // Values can be read whenever a source is open but set only before it is enabled, so that
        // options do not change under a scan. A set while enabled ends in the last branch, as do
        // messages other than these two.
        if (msg == MSG_GET)
            rc = GetSaneCapability(m.handle, *capability, condition);
        else if (msg == MSG_SET && !m.enabled)
            rc = SetSaneCapability(m.handle, *capability, condition);
        else
            condition = TWCC_SEQERROR;
        return rc == TWRC_SUCCESS ? rc : Fail(condition);
    }
    default:
        static_cast<void>(destination);
        return Fail(TWCC_BUMMER);
    }
}

// Hands over the oldest finished sheet. It does not wait: called before a result is queued, it
// fails with TWCC_SEQERROR, so the caller first waits for the event that announces an image.
TW_UINT16 NativeTransfer(TW_MEMREF data)
{
    Manager& m = M();
    if (!m.enabled)
        return Fail(TWCC_SEQERROR);
    ScanResult result;
    {
        const std::scoped_lock lock(m.mutex);
        if (m.results.empty())
            return Fail(TWCC_SEQERROR);
        // The result is moved out under the lock and handled after its release, so that the scan
        // thread is not held up while the dialog is updated or a failure reported.
        result = std::move(m.results.front());
        m.results.pop_front();
    }
    if (m.dialog)
        m.dialog->SetScanning(false);
    if (!result.refusal.isEmpty())
        vcl::ReportFailure(result.refusal);
    if (result.code == TWRC_FAILURE)
        return Fail(result.condition);
    // Other codes are passed on as they are, and `data` is written only for TWRC_XFERDONE.
    if (result.code != TWRC_XFERDONE)
        return result.code;
    // The block goes to the receiver, who frees it.
    *static_cast<TW_HANDLE*>(data) = result.dib.release();
    return TWRC_XFERDONE;
}

} // namespace

TW_UINT16 DSM_Entry(TW_IDENTITY* /*origin*/, TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data)
{
    if (group == DG_CONTROL)
        return Control(destination, dat, msg, data);
    if (group == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET)
        return NativeTransfer(data);
    return Fail(TWCC_BUMMER);
}

// The earlier chooser is returned so that the caller can put it back; setting an empty one brings
// back the dialog.
SourceChooser SetSourceChooser(SourceChooser chooser)
{
    SourceChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// Keeps the notice it replaces, so notices can be nested. They must end in the reverse order of
// their making, or an older one would be put back after its owner is gone.
QueuedNotice::QueuedNotice(std::function<void()> notice)
{
    Manager& m = M();
    const std::scoped_lock lock(m.mutex);
    previous_ = std::exchange(m.queued, std::move(notice));
}

QueuedNotice::~QueuedNotice()
{
    Manager& m = M();
    const std::scoped_lock lock(m.mutex);
    m.queued = std::move(previous_);
}

// The manager owns the dialog: the pointer is dead after MSG_DISABLEDS or MSG_CLOSEDS, so callers
// should not keep it.
SourceDialog* CurrentSourceDialog()
{
    return M().dialog.get();
}

} // namespace twain
