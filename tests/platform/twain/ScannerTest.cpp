// The scanner component over our source manager and SANE's "test" backend, configured per
// case through SANE_CONFIG_DIR: pictures equal to scanimage's, the feeder, failures, no
// device, a cancelled selection, the source dialog closed or cancelled during a slow scan.
#include "platform/twain/DsmEntry.h"
#include "platform/twain/SourceDialog.h"
#include "platform/twain/nsZTWAIN.h"

#include "tests/platform/twain/SaneTestBackend.h"
#include "tests/support/ScopedSeam.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ScopedSeam;
using twain_testing::TestBackend;

namespace {

// The events the component fired, in order.
struct Recorder {
    QStringList events;
    int stopAfter = 0; // sheets after which OnNextScanning cancels; 0: never
    void Attach(nsZTWAIN& t)
    {
        t.OnScanningSuccess = [this](QObject*, long c, long) { events << u"success %1"_s.arg(c); };
        t.OnScanningCancel = [this](QObject*, long c, long) { events << u"cancel %1"_s.arg(c); };
        t.OnScanningFailure = [this](QObject*, long c, long s) { events << u"failure %1/%2"_s.arg(c).arg(s); };
        t.OnCancelBeforeScanning = [this](QObject*, long c, long) { events << u"close %1"_s.arg(c); };
        t.OnNextScanning = [this, &t](QObject*, long, bool& cancel) {
            events << u"next"_s;
            cancel = stopAfter > 0 && t.GetPictureCount() >= stopAfter;
        };
    }
};

class Scanner : public ::testing::Test {
protected:
    // The image dialog's road: open, select, scan, wait, close. False when the manager did not open.
    bool RunScan(nsZTWAIN& t, bool showUI, int selected = 0)
    {
        const ScopedSeam chooser(twain::SetSourceChooser, [selected](const QStringList& devices) {
            EXPECT_EQ(devices, (QStringList{u"test:0"_s, u"test:1"_s}));
            return selected;
        });
        if (!t.OpenDataSourceManager())
            return false;
        selection_ = t.SelectDataSourceFromUI();
        if (selection_ != 0)
            return true;
        t.SetShowUI(showUI);
        static_cast<void>(t.Scan()); // LastError after the close says
        while (t.IsUsingTWAIN())
            QTest::qWait(1);
        static_cast<void>(t.CloseDataSource()); // LastError says
        return true;
    }

    int selection_ = -1;
};

TEST_F(Scanner, GreyColourAndLineArtScansEqualScanimagesPictures)
{
    const struct {
        const char* name;
        QString conf;
        int depth;
    } cases[] = {
        {"8-bit grey", u"mode Gray\ndepth 8\n"_s, 8},
        {"colour", u"mode Color\ndepth 8\n"_s, 24},
        {"1-bit line art", u"mode Gray\ndepth 1\n"_s, 24},
        {"16-bit colour becomes 8", u"mode Color\ndepth 16\n"_s, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestBackend backend(c.conf);
        nsZTWAIN t;
        Recorder r;
        r.Attach(t);
        ASSERT_TRUE(RunScan(t, false));
        EXPECT_EQ(t.LastError, 0);
        EXPECT_EQ(r.events, QStringList{u"success 6"_s});
        ASSERT_EQ(t.GetPictureCount(), 1);
        const QImage& picture = *t.GetPicture();
        EXPECT_EQ(picture.depth(), c.depth);
        const QImage reference = backend.Reference();
        ASSERT_EQ(picture.size(), reference.size());
        int differing = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                differing += (picture.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(Scanner, TheFeederStopsWhereOnNextScanningSaysAndTheFirstPictureStaysCurrent)
{
    const TestBackend backend(u"mode Gray\n"_s);
    for (int sheets : {2, 3}) {
        SCOPED_TRACE(sheets);
        nsZTWAIN t;
        Recorder r;
        r.stopAfter = sheets;
        r.Attach(t);
        // The feeder is chosen in the source's dialog.
        QTimer::singleShot(300, [] {
            twain::SourceDialog* d = twain::CurrentSourceDialog();
            ASSERT_NE(d, nullptr);
            d->SourceBox->setCurrentText(u"Automatic Document Feeder"_s);
            d->ScanBtn->click();
        });
        ASSERT_TRUE(RunScan(t, true));
        EXPECT_EQ(t.LastError, 0);
        EXPECT_EQ(t.GetPictureCount(), sheets);
        EXPECT_EQ(r.events.count(u"next"_s), sheets);
        EXPECT_EQ(t.GetCurrentPictureIndex(), 0);
        EXPECT_EQ(t.GetPicture(), t.GetPicture()); // the same first picture
        t.SetCurrentPictureIndex(5);
        EXPECT_EQ(t.GetCurrentPictureIndex(), -1);
        EXPECT_EQ(t.GetPicture(), nullptr);
    }
}

TEST_F(Scanner, AJamOrAnIOErrorIsKeptPastTheClose)
{
    const struct {
        const char* name;
        QString status;
        int condition;
    } cases[] = {
        {"paper jam", u"SANE_STATUS_JAMMED"_s, twain::TWCC_PAPERJAM},
        {"I/O error", u"SANE_STATUS_IO_ERROR"_s, twain::TWCC_OPERATIONERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestBackend backend(u"read-status-code \"%1\"\n"_s.arg(c.status));
        nsZTWAIN t;
        Recorder r;
        r.Attach(t);
        ASSERT_TRUE(RunScan(t, false));
        EXPECT_EQ(t.LastError, twain::TWRC_FAILURE) << "not overwritten by the close";
        EXPECT_EQ(t.LastStatus, c.condition);
        EXPECT_EQ(r.events, QStringList{u"failure 1/%1"_s.arg(c.condition)});
        EXPECT_EQ(t.GetPicture(), nullptr);
    }
}

TEST_F(Scanner, NoDeviceOrACancelledSelectionEndsQuietly)
{
    {
        SCOPED_TRACE("no device");
        const TestBackend backend({}, u"# none"_s);
        nsZTWAIN t;
        EXPECT_FALSE(RunScan(t, false));
        EXPECT_EQ(t.SelectDataSourceFromUI(), 2) << "the manager is not open";
    }
    {
        SCOPED_TRACE("cancelled selection");
        const TestBackend backend({});
        nsZTWAIN t;
        ASSERT_TRUE(RunScan(t, false, -1));
        EXPECT_EQ(selection_, 1);
        EXPECT_FALSE(t.IsUsingTWAIN());
    }
}

TEST_F(Scanner, TheSourceDialogScansIsClosedOrCancelsASlowScan)
{
    const struct {
        const char* name;
        QString conf;
        std::vector<QString> presses; // in order, 300 ms apart
        QStringList events;
        int pictures;
    } cases[] = {
        {"scan pressed", u"mode Color\n"_s, {u"scan"_s}, {u"success 6"_s}, 1},
        {"closed without scanning", {}, {u"close"_s}, {u"close 4"_s}, 0},
        {"slow scan cancelled", u"read-limit true\nread-limit-size 64\nread-delay true\nread-delay-duration 200000\n"_s,
         {u"scan"_s, u"cancel"_s}, {u"cancel 3"_s}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestBackend backend(c.conf);
        nsZTWAIN t;
        Recorder r;
        r.Attach(t);
        int delay = 300;
        for (const QString& press : c.presses) {
            QTimer::singleShot(delay, [press] {
                twain::SourceDialog* d = twain::CurrentSourceDialog();
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(d->isVisible());
                if (press == u"scan"_s)
                    d->ScanBtn->click();
                else if (press == u"cancel"_s) {
                    // Once the scan is under way.
                    EXPECT_TRUE(QTest::qWaitFor([d] { return !d->ScanBtn->isEnabled(); }, 5000));
                    d->CancelBtn->click();
                }
                else
                    d->close();
            });
            delay += 300;
        }
        ASSERT_TRUE(RunScan(t, true));
        EXPECT_EQ(r.events, c.events);
        EXPECT_EQ(t.GetPictureCount(), c.pictures);
        EXPECT_EQ(t.LastError, 0) << "a cancel or a close is no failure";
        EXPECT_EQ(twain::CurrentSourceDialog(), nullptr);
    }
}

TEST(Fix32, ConvertsBothWays)
{
    const struct {
        double value;
        std::int16_t whole;
        std::uint16_t frac;
        double back;
    } cases[] = {
        {0.0, 0, 0, 0.0}, {1.5, 1, 32768, 1.5}, {300.0, 300, 0, 300.0}, {72.25, 72, 16384, 72.25}, {-1.5, -2, 32769, -2.0 + 32769.0 / 65536.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const twain::TW_FIX32 fix = twain::FloatToFix32(c.value);
        EXPECT_EQ(fix.Whole, c.whole);
        EXPECT_EQ(fix.Frac, c.frac);
        EXPECT_DOUBLE_EQ(twain::Fix32ToFloat(fix), c.back);
    }
}

} // namespace
