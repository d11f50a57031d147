#include "platform/twain/DsmEntry.h"

#include "platform/twain/DibBuilder.h"
#include "platform/twain/SaneCapability.h"
#include "platform/twain/SourceDialog.h"
#include "platform/vcl/FailureReasons.h"

#include <QInputDialog>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace twain {

namespace {

constexpr std::chrono::milliseconds kSettleBeforeCancel{100};

// One image as the scan thread leaves it.
struct ScanResult {
    TW_UINT16 code = TWRC_XFERDONE; // XFERDONE, CANCEL or FAILURE
    TW_UINT16 condition = TWCC_SUCCESS;
    Block dib{nullptr, &std::free};
    QString refusal; // why the page's parameters were refused
};

// The condition code of a SANE failure.
TW_UINT16 ConditionOf(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_JAMMED:
        return TWCC_PAPERJAM;
    case SANE_STATUS_NO_MEM:
        return TWCC_LOWMEMORY;
    case SANE_STATUS_COVER_OPEN:
    case SANE_STATUS_DEVICE_BUSY:
    case SANE_STATUS_NO_DOCS:
        return TWCC_CHECKDEVICEONLINE;
    default:
        return TWCC_OPERATIONERROR;
    }
}

// The SANE option of the name, or -1.
SANE_Int FindOption(SANE_Handle handle, const char* name)
{
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, name) == 0)
            return i;
    }
}

struct Manager {
    bool open = false;
    std::vector<std::string> devices;
    size_t nextListed = 0;

    // The open source
    SANE_Handle handle = nullptr;
    std::string sourceName;
    bool enabled = false;
    bool feeder = false;
    std::atomic<int> sheets{0};
    std::unique_ptr<SourceDialog> dialog;
    std::jthread worker;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::deque<TW_UINT16> messages;
    std::deque<ScanResult> results;
    TW_UINT16 condition = TWCC_SUCCESS;
};

Manager& M()
{
    static Manager manager;
    return manager;
}

SourceChooser& Chooser()
{
    static SourceChooser chooser;
    return chooser;
}

void Post(TW_UINT16 message)
{
    const std::scoped_lock lock(M().mutex);
    M().messages.push_back(message);
}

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

// Reads one sheet on the scan thread; its end is an image, a cancel, a failure, or (a feeder
// out of paper after its first sheet) a close request.
void ScanSheet(SANE_Handle handle, const std::stop_token& stop)
{
    Manager& m = M();
    ScanResult result;
    SANE_Status status = sane_start(handle);
    if (status == SANE_STATUS_NO_DOCS && m.sheets > 0) {
        sane_cancel(handle);
        Post(MSG_CLOSEDSREQ);
        return;
    }
    SANE_Parameters params{};
    DibBuilder dib;
    if (status == SANE_STATUS_GOOD)
        status = sane_get_parameters(handle, &params);
    if (status == SANE_STATUS_GOOD && !dib.Begin(params)) {
        // The page is refused before a byte is read; the reason is told on the UI thread.
        result.refusal = dib.Refusal();
        status = SANE_STATUS_INVAL;
    }
    std::vector<unsigned char> buffer(256 * 1024);
    while (status == SANE_STATUS_GOOD) {
        if (stop.stop_requested() || m.cancel) {
            sane_cancel(handle);
            status = SANE_STATUS_CANCELLED;
            break;
        }
        SANE_Int length = 0;
        if (dib.Direct()) {
            const size_t room = std::min<size_t>(dib.Room(), 1u << 20);
            if (room == 0) {
                // The page is whole; what a device sends beyond its lines is read and dropped.
                status = sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
                continue;
            }
            status = sane_read(handle, dib.Next(), static_cast<SANE_Int>(room), &length);
            if (status == SANE_STATUS_GOOD)
                dib.Received(static_cast<size_t>(length));
            continue;
        }
        status = sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
        if (status == SANE_STATUS_GOOD)
            dib.Add(buffer.data(), static_cast<size_t>(length));
    }
    if (status == SANE_STATUS_EOF) {
        size_t size = 0;
        Block block = dib.Finish(size);
        if (block) {
            result.dib = std::move(block);
            ++m.sheets;
        } else {
            result.code = TWRC_FAILURE;
            result.condition = TWCC_LOWMEMORY;
        }
    } else if (status == SANE_STATUS_CANCELLED) {
        result.code = TWRC_CANCEL;
    } else {
        // Backends read through a thread of their own, which sane_cancel cancels
        // asynchronously; one cancelled inside the allocator leaves its lock held and the next
        // allocation hangs. A failure reported at once (a jam on the first read) would catch
        // the thread still starting up, so it is given a moment to reach its first write.
        std::this_thread::sleep_for(kSettleBeforeCancel);
        sane_cancel(handle);
        result.code = TWRC_FAILURE;
        result.condition = ConditionOf(status);
    }
    const std::scoped_lock lock(m.mutex);
    m.results.push_back(std::move(result));
    m.messages.push_back(MSG_XFERREADY);
}

void StopWorker()
{
    Manager& m = M();
    m.cancel = true;
    if (m.worker.joinable()) {
        m.worker.request_stop();
        m.worker.join();
    }
    m.cancel = false;
}

void StartSheet()
{
    Manager& m = M();
    StopWorker();
    if (m.dialog)
        m.dialog->SetScanning(true);
    SANE_Handle handle = m.handle;
    m.worker = std::jthread([handle](const std::stop_token& stop) { ScanSheet(handle, stop); });
}

// The device's string list option as choices of a box, the current value chosen.
void FillChoices(QComboBox* box, SANE_Handle handle, const char* name)
{
    box->clear();
    const SANE_Int option = FindOption(handle, name);
    const SANE_Option_Descriptor* d = option > 0 ? sane_get_option_descriptor(handle, option) : nullptr;
    if (!d || d->constraint_type != SANE_CONSTRAINT_STRING_LIST || !SANE_OPTION_IS_ACTIVE(d->cap)) {
        box->setEnabled(false);
        return;
    }
    for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
        box->addItem(QString::fromUtf8(*s));
    std::vector<char> value(static_cast<size_t>(d->size) + 1, 0);
    if (sane_control_option(handle, option, SANE_ACTION_GET_VALUE, value.data(), nullptr) == SANE_STATUS_GOOD)
        box->setCurrentText(QString::fromUtf8(value.data()));
}

void SetChoice(SANE_Handle handle, const char* name, const QString& text)
{
    const SANE_Int option = FindOption(handle, name);
    if (option <= 0 || text.isEmpty())
        return;
    QByteArray value = text.toUtf8();
    static_cast<void>(sane_control_option(handle, option, SANE_ACTION_SET_VALUE, value.data(), nullptr)); // the device keeps its own value
}

void ShowSourceDialog()
{
    Manager& m = M();
    m.dialog = std::make_unique<SourceDialog>();
    SourceDialog& d = *m.dialog;
    FillChoices(d.ModeBox, m.handle, SANE_NAME_SCAN_MODE);
    FillChoices(d.SourceBox, m.handle, SANE_NAME_SCAN_SOURCE);
    const SANE_Int res = FindOption(m.handle, SANE_NAME_SCAN_RESOLUTION);
    d.ResolutionBox->setRange(1, 4800);
    if (res > 0) {
        const SANE_Option_Descriptor* rd = sane_get_option_descriptor(m.handle, res);
        SANE_Word value = 0;
        if (sane_control_option(m.handle, res, SANE_ACTION_GET_VALUE, &value, nullptr) == SANE_STATUS_GOOD)
            d.ResolutionBox->setValue(rd->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(value)) : value);
    }
    d.OnScan = [&d, res] {
        Manager& mm = M();
        SetChoice(mm.handle, SANE_NAME_SCAN_MODE, d.ModeBox->currentText());
        SetChoice(mm.handle, SANE_NAME_SCAN_SOURCE, d.SourceBox->currentText());
        if (res > 0) {
            const SANE_Option_Descriptor* rd = sane_get_option_descriptor(mm.handle, res);
            SANE_Word value = rd->type == SANE_TYPE_FIXED ? SANE_FIX(d.ResolutionBox->value()) : d.ResolutionBox->value();
            static_cast<void>(sane_control_option(mm.handle, res, SANE_ACTION_SET_VALUE, &value, nullptr)); // the device rounds it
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
    const SANE_Int option = FindOption(handle, SANE_NAME_SCAN_SOURCE);
    const SANE_Option_Descriptor* d = option > 0 ? sane_get_option_descriptor(handle, option) : nullptr;
    if (!d || d->type != SANE_TYPE_STRING)
        return false;
    std::vector<char> value(static_cast<size_t>(d->size) + 1, 0);
    if (sane_control_option(handle, option, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return false;
    const QString text = QString::fromUtf8(value.data());
    return text.contains(u"Feeder"_s, Qt::CaseInsensitive) || text.contains(u"ADF"_s);
}

TW_UINT16 Fail(TW_UINT16 condition)
{
    M().condition = condition;
    return TWRC_FAILURE;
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
            if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
                return Fail(TWCC_BUMMER);
            const SANE_Device** list = nullptr;
            m.devices.clear();
            if (sane_get_devices(&list, SANE_TRUE) == SANE_STATUS_GOOD && list)
                for (const SANE_Device** d = list; *d; ++d)
                    m.devices.emplace_back((*d)->name);
            if (m.devices.empty()) {
                sane_exit();
                return Fail(TWCC_NODS);
            }
            m.open = true;
            return TWRC_SUCCESS;
        }
        if (msg == MSG_CLOSEDSM) {
            if (!m.open || m.handle)
                return Fail(TWCC_SEQERROR);
            sane_exit();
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
            if (chosen < 0 || chosen >= names.size())
                return TWRC_CANCEL;
            FillIdentity(*id, static_cast<size_t>(chosen), m.devices[static_cast<size_t>(chosen)]);
            return TWRC_SUCCESS;
        }
        case MSG_OPENDS: {
            if (m.handle)
                return Fail(TWCC_SEQERROR);
            std::string name = id->ProductName;
            if (id->Id == 0 || name.empty())
                name = m.devices.front();
            if (sane_open(name.c_str(), &m.handle) != SANE_STATUS_GOOD) {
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
            StopWorker();
            m.dialog.reset();
            sane_cancel(m.handle);
            sane_close(m.handle);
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
            if (ui && ui->ShowUI) {
                ShowSourceDialog();
            } else {
                m.feeder = IsFeeder(m.handle);
                StartSheet();
            }
            return TWRC_SUCCESS;
        }
        if (msg == MSG_DISABLEDS) {
            StopWorker();
            sane_cancel(m.handle);
            m.dialog.reset();
            m.enabled = false;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BUMMER);
    }
    case DAT_EVENT: {
        auto* event = static_cast<TW_EVENT*>(data);
        event->TWMessage = MSG_NULL;
        if (!m.enabled)
            return TWRC_NOTDSEVENT;
        const std::scoped_lock lock(m.mutex);
        if (m.messages.empty())
            return TWRC_NOTDSEVENT;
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
        StopWorker();
        sane_cancel(m.handle);
        pending->Count = 0;
        if (m.dialog)
            m.dialog->SetScanning(false);
        return TWRC_SUCCESS;
    }
    case DAT_STATUS: {
        auto* status = static_cast<TW_STATUS*>(data);
        status->ConditionCode = m.condition;
        status->Reserved = 0;
        m.condition = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    case DAT_CAPABILITY: {
        auto* capability = static_cast<TW_CAPABILITY*>(data);
        if (!m.handle || !capability)
            return Fail(TWCC_SEQERROR);
        TW_UINT16 condition = TWCC_SUCCESS;
        TW_UINT16 rc = TWRC_FAILURE;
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
        result = std::move(m.results.front());
        m.results.pop_front();
    }
    if (m.dialog)
        m.dialog->SetScanning(false);
    if (!result.refusal.isEmpty())
        vcl::ReportFailure(result.refusal);
    if (result.code == TWRC_FAILURE)
        return Fail(result.condition);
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

SourceChooser SetSourceChooser(SourceChooser chooser)
{
    SourceChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

SourceDialog* CurrentSourceDialog()
{
    return M().dialog.get();
}

} // namespace twain
