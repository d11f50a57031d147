#pragma once
// A small file system of its own for a test of what a full disk does: a size-limited tmpfs
// mounted on a fresh folder, unmounted when the test ends. Mounting needs root; elsewhere
// Mounted() is false and Skip() says why.
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class SmallDisk {
public:
    // `size` as mount takes it: "1m", "600k".
    explicit SmallDisk(const QString& size);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Why it is not mounted, for GTEST_SKIP().
    const QString& Why() const { return why_; }
    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const;
    // Fills the disk up to its last bytes with one file of its own, or up to `room` bytes
    // left free, so that a long write runs out of space in its middle.
    void Fill(qint64 room = 0) const;
    // Takes the filling out again: the disk has its room back.
    void Empty() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

// A folder made read-only in place for a test, as on a write-protected drive or a read-only
// share: bound onto itself and remounted read-only (root itself cannot write there), unmounted
// when the test ends. Elsewhere Mounted() is false and Why() says why.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const QString& folder);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool Mounted() const { return mounted_; }
    const QString& Why() const { return why_; }

private:
    QString folder_;
    bool mounted_ = false;
    QString why_;
};

} // namespace testing_support

// Skips the test when the disk could not be mounted.
#define SKIP_UNLESS_MOUNTED(disk)                                                                                    \
    if (!(disk).Mounted())                                                                                           \
    GTEST_SKIP() << "no small file system for a full-disk test: " << (disk).Why().toStdString()

// Skips the test when the folder could not be made read-only.
#define SKIP_UNLESS_READ_ONLY(mount)                                                                                 \
    if (!(mount).Mounted())                                                                                          \
    GTEST_SKIP() << "no read-only mount for the test: " << (mount).Why().toStdString()
