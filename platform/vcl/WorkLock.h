#pragma once
// A lock that tells work a running program is doing from what a killed one left: a write lock
// on the whole of a lock file, held by the open file (an open-file-description lock of fcntl).
// The system lets go when the file is closed or the program dies, however it dies; another
// program, or other work of the same program, finds it held. Unlike flock(), a program can ask
// whether it is held without taking it (IsWorkLockHeld).
#include <QString>

#include <memory>

namespace vcl {

class WorkLock {
public:
    // Takes the lock of the file `path` (made when missing) when no work holds it. Nothing when
    // it cannot be had: `heldElsewhere` (when given) tells whether running work holds it,
    // `reason` (when given) gives the system's reason otherwise (the file cannot be made, the
    // system takes no lock there).
    static std::unique_ptr<WorkLock> Take(const QString& path, bool* heldElsewhere = nullptr, QString* reason = nullptr);
    // Removes the file, then lets go, so that no later look finds it.
    ~WorkLock();
    WorkLock(const WorkLock&) = delete;
    WorkLock& operator=(const WorkLock&) = delete;

    const QString& Path() const { return path_; }

private:
    WorkLock(QString path, int fd) : path_(std::move(path)), fd_(fd) {}

    QString path_;
    int fd_;
};

// Whether running work holds the lock of the file `path`, asked without taking the lock and
// without making or removing the file. False when there is no such file.
bool IsWorkLockHeld(const QString& path);

} // namespace vcl
