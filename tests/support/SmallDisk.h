#pragma once
// Mounts of a test's own, unmounted when the test ends. Mounting needs root; elsewhere
// Mounted() is false and Why() says why, and SKIP_UNLESS_MOUNTED skips the test.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

class TestMount {
public:
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool Mounted() const { return mounted_; }
    // Why it is not mounted, for GTEST_SKIP().
    const QString& Why() const { return why_; }

protected:
    TestMount() = default;
    ~TestMount() = default;
    // Runs mount with `arguments`; false, Why() saying why, when it fails or needs root.
    bool Mount(const QStringList& arguments);
    // Unmounts `point`, once mounted.
    void Unmount(const QString& point) const;

    bool mounted_ = false;
    QString why_;
};

// A small file system of its own for a test of what a full disk does: a size-limited tmpfs
// mounted on a fresh folder.
class SmallDisk : public TestMount {
public:
    // `size` as mount takes it: "1m", "600k".
    explicit SmallDisk(const QString& size);
    ~SmallDisk();

    QString Path() const { return dir_.path(); }
    QString File(const QString& name) const;
    // Fills the disk up to its last bytes with one file of its own, or up to `room` bytes
    // left free, so that a long write runs out of space in its middle.
    void Fill(qint64 room = 0) const;
    // Takes the filling out again: the disk has its room back.
    void Empty() const;

private:
    QTemporaryDir dir_;
};

// A folder made read-only in place for a test, as on a write-protected drive or a read-only
// share: bound onto itself and remounted read-only (root itself cannot write there).
class ReadOnlyMount : public TestMount {
public:
    explicit ReadOnlyMount(const QString& folder);
    ~ReadOnlyMount();

private:
    QString folder_;
};

} // namespace testing_support

// Skips the test when its small disk or read-only folder could not be mounted.
#define SKIP_UNLESS_MOUNTED(mount)                                                                                   \
    if (!(mount).Mounted())                                                                                          \
    GTEST_SKIP() << "no mount for the test: " << (mount).Why().toStdString()
