/*
 * Watches one path through its own inotify descriptor. The descriptor does not block, so Count
 * reads until nothing is waiting and then returns. It empties the whole queue: events outside its
 * mask are dropped and do not turn up in a later call.
 */
#include "tests/support/FileEvents.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace testing_support {

FileEvents::FileEvents(const QString& path, std::uint32_t mask) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    EXPECT_GE(fd_, 0) << "inotify: errno " << errno;
    EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask), 0)
        << "inotify on " << path.toStdString() << ": errno " << errno;
}

FileEvents::~FileEvents()
{
    if (fd_ >= 0)
        close(fd_);
}

int FileEvents::Count(std::uint32_t mask)
{
    int count = 0;
    alignas(inotify_event) std::array<char, 8192> buffer{};
    for (ssize_t got; (got = read(fd_, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if (event->mask & mask)
                ++count;
            // Records differ in length: len bytes of name follow the fixed part, so the next
            // record starts after both.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}

} // namespace testing_support
