#pragma once
// SANE's "test" backend for the scanner's tests, configured per case through SANE_CONFIG_DIR.
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace twain_testing {

using namespace Qt::StringLiterals;

// SANE unloads its backends at sane_exit, and the test backend keeps an allocation of its
// own start-up in its globals: once unloaded, the leak checker sees it lost and cannot name
// its library. Kept mapped for the whole test program, it stays reachable and is ignored.
[[maybe_unused]] inline const bool kSaneTestBackendKept =
    dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_LAZY | RTLD_NODELETE) != nullptr;

// The SANE configuration folder of the test program: SANE keeps the first folder it was
// given for the whole process, so the cases rewrite its files.
inline QString SaneFolder()
{
    static const testing_support::TempFolder folder;
    return folder.File(u"sane"_s);
}

// The test backend alone, configured for the life of the object. Every setting a case may
// change is written each time: the backend stays loaded and keeps what it read before.
class TestBackend {
public:
    explicit TestBackend(const QString& conf, const QString& devices = u"test"_s) : dir_(SaneFolder())
    {
        QDir().mkpath(dir_);
        Write(u"dll.conf"_s, devices + u"\n"_s);
        Write(u"test.conf"_s, u"number_of_devices 2\nmode Gray\ndepth 8\nresolution 50\nbr_x 40\nbr_y 30\n"
                                        u"test-picture \"Color pattern\"\nread-limit false\nread-limit-size 1\nread-delay false\n"
                                        u"read-delay-duration 1000\nread-status-code \"Default\"\n"_s + conf);
        previous_ = qgetenv("SANE_CONFIG_DIR");
        qputenv("SANE_CONFIG_DIR", dir_.toLocal8Bit());
    }
    ~TestBackend() { qputenv("SANE_CONFIG_DIR", previous_); }
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // scanimage's picture of the same scan.
    QImage Reference() const
    {
        QProcess scan;
        scan.start(u"scanimage"_s, {u"-d"_s, u"test:0"_s, u"--format=pnm"_s});
        EXPECT_TRUE(scan.waitForFinished(30000));
        QImage image;
        EXPECT_TRUE(image.loadFromData(scan.readAllStandardOutput()));
        return image;
    }

private:
    void Write(const QString& name, const QString& text) const
    {
        QFile file(dir_ + u"/"_s + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
    QString dir_;
    QByteArray previous_;
};

} // namespace twain_testing
