#pragma once
// The TWAIN source manager of the program, answering the TWAIN 1.x messages the scanner
// component sends, over SANE: each SANE device is a source. SANE runs on a thread of its
// own; what the source has to tell (an image ready, a close request) waits in a queue that
// the component's event processing (DAT_EVENT / MSG_PROCESSEVENT) takes from, in place of
// the window messages a TWAIN source posts.
#include "platform/twain/TwainTypes.h"

#include <QStringList>

#include <functional>

namespace twain {

TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 group, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data);

// The source selection (MSG_USERSELECT): the index of the chosen device, or -1 when the
// person cancelled. A dialog listing the devices unless a test set another chooser.
using SourceChooser = std::function<int(const QStringList& devices)>;
SourceChooser SetSourceChooser(SourceChooser chooser);

// While it lives, `notice` is called each time the source queues something for the event
// processing (on the scan thread, or on the UI thread for a close request), so that the
// component looks at once instead of at its next poll. The notice must not call back into the
// source manager.
class QueuedNotice {
public:
    explicit QueuedNotice(std::function<void()> notice);
    ~QueuedNotice();
    QueuedNotice(const QueuedNotice&) = delete;
    QueuedNotice& operator=(const QueuedNotice&) = delete;

private:
    std::function<void()> previous_;
};

// The source's own small dialog, shown with ShowUI while the source is enabled; null when none.
// It is a window-modal child of the window of the widget given as MSG_ENABLEDS's hParent (a
// QWidget*), or of the modal window at the time when that window is not on show, so that it
// takes input while a modal dialog runs.
class SourceDialog;
SourceDialog* CurrentSourceDialog();

} // namespace twain
