#pragma once
// What the system reports happening to a file or in a folder while the object lives (inotify):
// the opens of a face file, the entries a look made or removed in a backup folder. Real
// events of the real file system, counted by kind:
//     testing_support::FileEvents events(path, IN_OPEN);
//     ...                                   // read after each step: the system merges two
//     opens += events.Count(IN_OPEN);       // like events that wait unread
#include <QString>

#include <cstdint>

namespace testing_support {

class FileEvents {
public:
    FileEvents(const QString& path, std::uint32_t mask);
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    // The events of the kinds in `mask` since the last call.
    int Count(std::uint32_t mask);

private:
    int fd_;
};

} // namespace testing_support
