#include "tests/support/BackupUnderWay.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

BackupUnderWay::BackupUnderWay(const QString& project, const QString& photoFolder, const QString& target)
    // The backup copies a folder's entries in name order: these two come before every photo.
    : reached_(QFile::encodeName(QDir(photoFolder).filePath(QStringLiteral("!hold0")))),
      held_(QFile::encodeName(QDir(photoFolder).filePath(QStringLiteral("!hold1"))))
{
    if (::mkfifo(reached_.constData(), 0600) != 0 || ::mkfifo(held_.constData(), 0600) != 0)
        return;
    process_.setProcessChannelMode(QProcess::ForwardedChannels); // its reason for a failure shows in the log
    process_.start(QStringLiteral(VIVOZAZEZ_PATH), {project, target});
    // Through the first pipe, the backup cannot pass the second one before the test lets it.
    started_ = LetThrough(reached_);
}

BackupUnderWay::~BackupUnderWay() { static_cast<void>(Finish()); }

bool BackupUnderWay::LetThrough(const QByteArray& pipe)
{
    // Opening a pipe for writing without waiting succeeds once a reader opens it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit && process_.state() != QProcess::NotRunning) {
        if (const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
            ::close(writer);
            return true;
        }
        process_.waitForFinished(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int BackupUnderWay::Finish()
{
    if (finished_)
        return exitCode_;
    finished_ = true;
    if (started_)
        static_cast<void>(LetThrough(held_));
    ::unlink(reached_.constData());
    ::unlink(held_.constData());
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(120000)) {
        process_.kill();
        process_.waitForFinished();
        return exitCode_;
    }
    if (process_.exitStatus() == QProcess::NormalExit)
        exitCode_ = process_.exitCode();
    return exitCode_;
}

} // namespace testing_support
