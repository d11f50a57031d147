#include "platform/vcl/Wait.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <thread>
#include <utility>

namespace vcl {

namespace {

// How often Progress lets the windows paint when the percent stays the same.
constexpr qint64 kPaintEveryMs = 40;

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The widget an input is meant for: an action's shortcut counts as its parent widget's.
QWidget* TargetWidget(QObject* receiver)
{
    for (QObject* o = receiver; o; o = o->parent())
        if (auto* widget = qobject_cast<QWidget*>(o))
            return widget;
    return nullptr;
}

} // namespace

// Drops the user input meant for the windows open when the wait began, the cancel's aside.
class Wait::InputGate : public QObject {
public:
    explicit InputGate(QAbstractButton* cancel) : cancel_(cancel)
    {
        // The windows on show: one shown later (a form made before and opened by the work)
        // takes input like a box the work opens.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                closed_.emplace_back(window);
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (!close && !IsUserInput(event->type()))
            return false;
        QWidget* const widget = TargetWidget(receiver);
        if (!widget)
            return false;
        if (!close && cancel_ && (widget == cancel_ || cancel_->isAncestorOf(widget)))
            return false;
        if (!IsClosed(widget->window()))
            return false;
        event->ignore();
        return true;
    }

private:
    bool IsClosed(const QWidget* window) const
    {
        for (const QPointer<QWidget>& closed : closed_)
            if (closed.data() == window)
                return true;
        return false;
    }

    QPointer<QAbstractButton> cancel_;
    std::vector<QPointer<QWidget>> closed_;
};

Wait::Wait(QAbstractButton* cancel) : cancel_(cancel), gate_(std::make_unique<InputGate>(cancel))
{
    sincePaint_.start();
    if (cancel)
        QObject::connect(cancel, &QAbstractButton::clicked, gate_.get(), [this] { Cancel(); });
}

Wait::~Wait() = default;

void Wait::Cancel()
{
    cancelled_ = true;
}

void Wait::Progress(int percent)
{
    if (percent == lastPercent_ && !sincePaint_.hasExpired(kPaintEveryMs))
        return;
    lastPercent_ = percent;
    sincePaint_.start();
    if (OnProgress)
        OnProgress(percent);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Wait::Until(const std::function<bool()>& done, int timeoutMs, int pollMs)
{
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs);
    if (done())
        return true;
    QEventLoop loop;
    bool reached = false;
    std::exception_ptr error;
    QTimer poll;
    poll.setInterval(pollMs);
    // Recheck finds this Until's poll while it runs, an outer one's again after it.
    class Running {
    public:
        Running(Wait& wait, QTimer* poll) : wait_(wait)
        {
            const std::scoped_lock lock(wait_.recheckMutex_);
            previous_ = std::exchange(wait_.poll_, poll);
        }
        ~Running()
        {
            const std::scoped_lock lock(wait_.recheckMutex_);
            wait_.poll_ = previous_;
        }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        Wait& wait_;
        QTimer* previous_ = nullptr;
    };
    const Running running(*this, &poll);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Not asked again while it runs: `done` may show a box, whose loop runs the timers.
        poll.stop();
        // An exception of `done` ends the wait and is thrown again below, not through Qt.
        try {
            reached = done();
        } catch (...) {
            error = std::current_exception();
        }
        if (reached || error || cancelled_ || deadline.hasExpired())
            loop.quit();
        else
            poll.start(pollMs); // a Recheck may have shortened it
    });
    poll.start();
    loop.exec();
    if (error)
        std::rethrow_exception(error);
    return reached;
}

void Wait::Recheck()
{
    const std::scoped_lock lock(recheckMutex_);
    // A poll that is not active is asking `done` right now, or has ended the wait. The call is
    // dropped with the poll when its Until ends first.
    if (poll_)
        QMetaObject::invokeMethod(
            poll_,
            [poll = poll_] {
                if (poll->isActive())
                    poll->start(0);
            },
            Qt::QueuedConnection);
}

bool Wait::ForProcess(QProcess& process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    const QMetaObject::Connection ended =
        QObject::connect(&process, &QProcess::finished, &loop, [&loop] { loop.quit(); });
    const QMetaObject::Connection failed = QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop, &process] {
        if (process.state() == QProcess::NotRunning)
            loop.quit();
    });
    QMetaObject::Connection cancelled;
    if (cancel_)
        cancelled = QObject::connect(cancel_.data(), &QAbstractButton::clicked, &loop, [&loop] { loop.quit(); });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] { loop.quit(); });
    if (timeoutMs >= 0)
        limit.start(timeoutMs);
    if (process.state() != QProcess::NotRunning && !cancelled_)
        loop.exec();
    QObject::disconnect(ended);
    QObject::disconnect(failed);
    QObject::disconnect(cancelled);
    if (process.state() == QProcess::NotRunning)
        return !cancelled_;
    if (timeoutMs >= 0 && !limit.isActive() && !cancelled_)
        return true; // still running at the limit: left to the caller
    process.kill();
    process.waitForFinished(3000);
    return false;
}

void Wait::RunOnWorker(const std::function<void()>& job)
{
    QEventLoop loop;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        job(); // a packaged task: what the work throws is kept in its future
        finished = true;
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The worker may have ended before the loop runs: its quit is queued and still arrives.
    if (!finished)
        loop.exec();
    worker.join();
}

bool WaitWithClosedInput(QProcess& process, QAbstractButton* cancel, int timeoutMs)
{
    Wait wait(cancel);
    return wait.ForProcess(process, timeoutMs);
}

} // namespace vcl
