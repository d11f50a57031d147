#include "platform/twain/ScanWorker.h"

#include "platform/twain/SaneLibrary.h"
#include "platform/twain/SheetProcessor.h"
#include "platform/twain/SheetReader.h"
#include "platform/twain/SourceManager.h"

#include <sane/sane.h>

#include <chrono>

namespace twain {

namespace {

constexpr std::chrono::milliseconds kSettleBeforeCancel{100};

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

// Reads one sheet on the scan thread; its end is an image, a cancel, a failure, or (a feeder
// out of paper after its first sheet) a close request.
void ScanSheet(SANE_Handle handle, const std::stop_token& stop)
{
    Manager& m = M();
    ScanResult result;
    const SheetProcessor processor; // before the start: the backend's reader joins it
    SANE_Status status = Sane().start(handle);
    if (status == SANE_STATUS_NO_DOCS && m.sheets > 0) {
        Sane().cancel(handle);
        Post(MSG_CLOSEDSREQ);
        return;
    }
    SANE_Parameters params{};
    if (status == SANE_STATUS_GOOD)
        status = Sane().get_parameters(handle, &params);
    if (status == SANE_STATUS_GOOD) {
        const SheetDevice device{
            [handle](SANE_Byte* data, SANE_Int room, SANE_Int* length) { return Sane().read(handle, data, room, length); },
            [&stop, &m] { return stop.stop_requested() || m.cancel; }, [handle] { Sane().cancel(handle); }};
        SheetRead sheet = ReadSheet(params, device);
        status = sheet.status;
        result.refusal = std::move(sheet.refusal);
        result.dib = std::move(sheet.dib);
    }
    if (status == SANE_STATUS_EOF) {
        if (result.dib) {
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
        Sane().cancel(handle);
        result.code = TWRC_FAILURE;
        result.condition = ConditionOf(status);
    }
    PostResult(std::move(result));
}

} // namespace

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

} // namespace twain
