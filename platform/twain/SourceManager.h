#pragma once
// The state of the source manager, shared by its message dispatch, the source's dialog and
// the scan thread: the listed devices, the open source, and the queue of what the source has
// to tell the component.
#include "platform/twain/DibBuilder.h"
#include "platform/twain/SourceDialog.h"
#include "platform/twain/TwainTypes.h"

#include <QPointer>
#include <QString>

#include <sane/sane.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace twain {

// The source's window while the source shows it. Its parent window owns it as well, for it
// is a child of the window the scan is for: deleted here when the source is done with it,
// and left alone when that window went first.
class SourceWindow {
public:
    SourceWindow() = default;
    ~SourceWindow() { reset(); }
    SourceWindow(const SourceWindow&) = delete;
    SourceWindow& operator=(const SourceWindow&) = delete;

    void reset(SourceDialog* dialog = nullptr)
    {
        delete window_.data();
        window_ = dialog;
    }
    SourceDialog* get() const { return window_.data(); }
    SourceDialog* operator->() const { return window_.data(); }
    explicit operator bool() const { return !window_.isNull(); }

private:
    QPointer<SourceDialog> window_;
};

// One image as the scan thread leaves it.
struct ScanResult {
    TW_UINT16 code = TWRC_XFERDONE; // XFERDONE, CANCEL or FAILURE
    TW_UINT16 condition = TWCC_SUCCESS;
    Block dib{nullptr, &std::free};
    QString refusal; // why the page's parameters were refused
};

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
    SourceWindow dialog;
    std::jthread worker;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::deque<TW_UINT16> messages;
    std::deque<ScanResult> results;
    std::function<void()> queued; // under mutex: told each time a message is queued
    TW_UINT16 condition = TWCC_SUCCESS;
};

// The one source manager of the program.
Manager& M();

// Queues a message for the component's event processing.
void Post(TW_UINT16 message);
// The same with the image (or its cancel or failure) that the message announces.
void PostResult(ScanResult result);

// A failure with its condition, kept for DAT_STATUS.
TW_UINT16 Fail(TW_UINT16 condition);

} // namespace twain
