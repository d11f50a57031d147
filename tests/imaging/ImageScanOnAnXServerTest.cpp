// The scanner reached from the image dialog on an X server, as a person uses it: the dialog runs
// its own modal loop, and every click and key reaches the windows through the X server and the
// window manager. The source's window takes a mode and a resolution and scans into the dialog,
// or closes by its cancel button or its title bar's close button; the dialog then takes its own
// buttons again and keeps what it showed. A component on a window that runs no modal loop is the
// control: its source's window takes the same input.
#include "imaging/ImageFrm.h"
#include "imaging/ImageSettingFrm.h"

#include "model/AnkenData.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "platform/registry/RegistryStore.h"
#include "platform/twain/DsmEntry.h"
#include "platform/twain/SourceDialog.h"
#include "platform/twain/nsZTWAIN.h"
#include "tests/platform/twain/SaneTestBackend.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"
#include "tests/support/media/SampleMedia.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// How long a window may take to answer a click or a key before the test gives up on it.
constexpr int kAnswersWithinMs = 10000;

// A person at the screen, on a thread of their own, so that the program's modal loops run as
// they do for a person and nothing of the test waits inside them: they look at the windows
// through the UI thread and click and type through xdotool. What they could not do is noted and
// read by the test once they are done.
class ScanPerson {
public:
    explicit ScanPerson(std::function<void(ScanPerson&)> acts)
        : thread_([this, acts = std::move(acts)] {
              acts(*this);
              done_ = true;
          })
    {
    }
    // The person may be asking the UI thread when the test ends: it is answered until they are done.
    ~ScanPerson()
    {
        while (!done_)
            QTest::qWait(10);
        thread_.join();
    }
    ScanPerson(const ScanPerson&) = delete;
    ScanPerson& operator=(const ScanPerson&) = delete;

    bool Done() const { return done_; }
    const QStringList& Failures() const { return failures_; } // once Done
    void Note(const QString& failure) { failures_ << failure; }

    // Runs `look` on the UI thread and gives its answer.
    template <class Look>
    auto See(Look look)
    {
        decltype(look()) answer{};
        QMetaObject::invokeMethod(qApp, [&] { answer = look(); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    void OnUiThread(const std::function<void()>& act)
    {
        QMetaObject::invokeMethod(qApp, act, Qt::BlockingQueuedConnection);
    }

    // Waits until `seen` holds, asked on the UI thread; false at the time limit.
    bool SeesWithin(const std::function<bool()>& seen, int ms = kAnswersWithinMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!See(seen)) {
            if (clock.hasExpired(ms))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // Waits until the window is on show and still, framed by the window manager (Qt now and then
    // misses the frame's extents, and the place settles all the same); false when it never shows.
    bool SeesSettled(const std::function<QWidget*()>& window)
    {
        const auto place = [&] {
            QWidget* w = window();
            const bool shown = w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
            return shown ? w->geometry() : QRect();
        };
        if (!SeesWithin([&] { return place().isValid(); }))
            return false;
        static_cast<void>(SeesWithin([&] {
            QWidget* w = window();
            return w && w->frameGeometry() != w->geometry();
        }, 2000));
        QRect last = See(place);
        QElapsedTimer still;
        still.start();
        while (!still.hasExpired(200)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const QRect now = See(place);
            if (now != last) {
                last = now;
                still.restart();
            }
        }
        return last.isValid();
    }

    // A left click at the point of the screen.
    static bool ClickAt(const QPoint& at)
    {
        return Xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s});
    }
    // A left click in the middle of the widget, found through `widget` on the UI thread.
    bool ClickOn(const std::function<QWidget*()>& widget)
    {
        const QPoint at = See([&] {
            QWidget* w = widget();
            return w ? w->mapToGlobal(w->rect().center()) : QPoint(-1, -1);
        });
        return at != QPoint(-1, -1) && ClickAt(at);
    }
    // Keys (xdotool's names) to the window that has the keyboard.
    static bool Keys(const QStringList& keys) { return Xdotool(QStringList{u"key"_s, u"--clearmodifiers"_s} + keys); }

private:
    static bool Xdotool(const QStringList& arguments) { return QProcess::execute(u"xdotool"_s, arguments) == 0; }

    std::atomic<bool> done_{false};
    QStringList failures_;
    std::thread thread_;
};

// The source's window on show, or null.
twain::SourceDialog* SourceWindow()
{
    twain::SourceDialog* d = twain::CurrentSourceDialog();
    return d && d->isVisible() ? d : nullptr;
}

// The person chooses the mode "Color" and the resolution 100 in the source's window, as they
// would, and presses スキャン.
bool ChooseColourAt100AndScan(ScanPerson& p)
{
    if (!p.ClickOn([] { return SourceWindow() ? SourceWindow()->ModeBox : nullptr; })) {
        p.Note(u"the mode box could not be clicked"_s);
        return false;
    }
    const auto list = [] {
        QComboBox* box = SourceWindow() ? SourceWindow()->ModeBox : nullptr;
        return box && box->view()->isVisible() ? box->view() : nullptr;
    };
    if (!p.SeesSettled([&] { return list() ? list()->window() : nullptr; })) {
        p.Note(u"the mode box opened no list: the source's window took no click"_s);
        return false;
    }
    const QPoint colour = p.See([&] {
        QAbstractItemView* view = list();
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, u"Color"_s);
        return found.isEmpty() ? QPoint(-1, -1) : view->viewport()->mapToGlobal(view->visualRect(found.front()).center());
    });
    if (colour == QPoint(-1, -1) || !ScanPerson::ClickAt(colour) ||
        !p.SeesWithin([] { return SourceWindow() && SourceWindow()->ModeBox->currentText() == u"Color"_s && !SourceWindow()->ModeBox->view()->isVisible(); })) {
        p.Note(u"the mode Color could not be chosen"_s);
        return false;
    }
    if (!p.ClickOn([] { return SourceWindow() ? SourceWindow()->ResolutionBox : nullptr; }) ||
        !ScanPerson::Keys({u"ctrl+a"_s, u"1"_s, u"0"_s, u"0"_s}) ||
        !p.SeesWithin([] { return SourceWindow() && SourceWindow()->ResolutionBox->value() == 100; })) {
        p.Note(u"the resolution box took no keys"_s);
        return false;
    }
    if (!p.ClickOn([] { return SourceWindow() ? SourceWindow()->ScanBtn : nullptr; })) {
        p.Note(u"スキャン could not be clicked"_s);
        return false;
    }
    return true;
}

bool PressCancel(ScanPerson& p)
{
    if (p.ClickOn([] { return SourceWindow() ? SourceWindow()->CancelBtn : nullptr; }))
        return true;
    p.Note(u"キャンセル could not be clicked"_s);
    return false;
}

// The close button at the right end of the window manager's title bar.
bool PressTheTitleBarsClose(ScanPerson& p)
{
    const QPoint at = p.See([] {
        twain::SourceDialog* d = SourceWindow();
        if (!d)
            return QPoint(-1, -1);
        const QRect frame = d->frameGeometry();
        const int title = d->geometry().top() - frame.top();
        return QPoint(frame.right() - title / 2 - 2, frame.top() + title / 2);
    });
    if (at != QPoint(-1, -1) && ScanPerson::ClickAt(at))
        return true;
    p.Note(u"the title bar could not be clicked"_s);
    return false;
}

// What the source's window is given and how the person ends it.
struct SourceRow {
    const char* name;
    std::function<bool(ScanPerson&)> act;
    bool scans;
};

const SourceRow kSourceRows[] = {
    {"a mode and a resolution chosen, スキャン pressed", ChooseColourAt100AndScan, true},
    {"キャンセル pressed", PressCancel, false},
    {"the title bar's close button pressed", PressTheTitleBarsClose, false},
};

// The person's way through the source's window, from the moment it shows: what the row does,
// then the window goes. False, with a note, at the first step that takes no input.
bool ThroughTheSourceWindow(ScanPerson& p, const SourceRow& row)
{
    if (!p.SeesSettled([] { return SourceWindow(); })) {
        p.Note(u"the source's window did not show"_s);
        return false;
    }
    if (!row.act(p))
        return false;
    if (!p.SeesWithin([] { return twain::CurrentSourceDialog() == nullptr; })) {
        p.Note(u"the source's window stayed after the person's input"_s);
        return false;
    }
    return true;
}

// Ends the source's window in code, as its cancel button would.
void EndTheSourceWindow(ScanPerson& p)
{
    p.OnUiThread([] {
        if (twain::SourceDialog* d = twain::CurrentSourceDialog())
            d->CancelBtn->click();
    });
    static_cast<void>(p.SeesWithin([] { return twain::CurrentSourceDialog() == nullptr; }));
}

// The chooser of the source manager on show, or null.
QInputDialog* ScannerChooser()
{
    return qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
}

// スキャナから取込, the scanner chosen, the source's window as the row says, and the dialog
// closed with its own button: OK after a scan, else キャンセル. What the dialog shows once the
// source's window is gone is kept. Ends at the first step that takes no input.
void WalkThroughTheImageDialog(ScanPerson& p, TImageSettingForm& dialog, const SourceRow& row, QImage& shownAfter,
                               QString& pathAfter)
{
    if (!p.SeesSettled([&] { return &dialog; }) || !p.ClickOn([&] { return dialog.ScanerBtn; })) {
        p.Note(u"スキャナから取込 could not be clicked"_s);
        return;
    }
    if (!p.SeesSettled([] { return ScannerChooser(); }) ||
        !p.ClickOn([] { return ScannerChooser() ? ScannerChooser()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok) : nullptr; }) ||
        !p.SeesWithin([] { return ScannerChooser() == nullptr; })) {
        p.Note(u"the choice of scanner took no click"_s);
        return;
    }
    if (!ThroughTheSourceWindow(p, row))
        return;
    // The dialog shows what the source left and takes its own buttons again.
    if (row.scans && !p.SeesWithin([&] { return dialog.ImagePathEdit->Text().isEmpty(); })) {
        p.Note(u"the scan brought no picture to the dialog"_s);
        return;
    }
    shownAfter = p.See([&] { return dialog.Image->Picture().BitmapView(); });
    pathAfter = p.See([&] { return dialog.ImagePathEdit->Text(); });
    if (!p.ClickOn([&] { return row.scans ? dialog.OkBtn : dialog.CancelBtn; }) ||
        !p.SeesWithin([&] { return !dialog.isVisible(); }))
        p.Note(u"the image dialog's own button took no click after the source's window went"_s);
}

// Ends in code what the person could not: the chooser, the source's window, the dialog; so
// that a window that takes no input fails the test instead of hanging it.
void EndWhatIsLeft(ScanPerson& p, TImageSettingForm& dialog)
{
    p.OnUiThread([] {
        if (QInputDialog* chooser = ScannerChooser())
            chooser->reject();
    });
    EndTheSourceWindow(p);
    p.OnUiThread([&] {
        if (dialog.isVisible())
            dialog.CancelBtn->click();
    });
}

class ImageScanOnAnXServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
        anken_.symbol = u"ABC"_s;
        anken_.DIR = folder_.File(u"project"_s);
        ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
        testing_support::WriteSamplePicture(Tavrel::GetImageFullPath(u"000\\old.jpg"_s), 80, 60, Qt::green);
    }

    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_{folder_.File(u"settings.reg"_s)};
    ClsAnkenData anken_;
    testing_support::ScopedGlobal<ClsAnkenData*> selectAnken_{SelectAnken, &anken_};
};

// Whether the picture has colour in it: the test backend's colour pattern scanned in colour.
bool HasColour(const QImage& picture)
{
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue())
                return true;
        }
    return false;
}

TEST_F(ImageScanOnAnXServer, TheSourceWindowTakesThePersonsInputOverTheImageDialog)
{
    const testing_support::ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());
    TImageForm viewer;
    const testing_support::ScopedGlobal<TImageForm*> shownViewer(ImageForm, &viewer);
    TImageSettingForm dialog;
    QStringList calls;
    dialog.PhotographIntake = [&calls](int slot, const UnicodeString& ref) { calls << u"intake %1 %2"_s.arg(slot).arg(ref); };
    dialog.PhotographRelease = [&calls](int slot) { calls << u"release %1"_s.arg(slot); };
    const QString stored = Tavrel::GetImageFullPath(u"000\\old.jpg"_s);
    const QImage storedPicture = QImage(stored).convertToFormat(QImage::Format_RGB32);
    for (const SourceRow& row : kSourceRows) {
        SCOPED_TRACE(row.name);
        const twain_testing::TestBackend sane(u"mode Gray\n"_s);
        calls.clear();
        dialog.PhotoRefPath = u"000\\old.jpg"_s;
        dialog.PhotoIndex = 1;
        dialog.EditEnable = true;
        QImage shownAfter;
        QString pathAfter;
        const ScanPerson person([&](ScanPerson& p) {
            WalkThroughTheImageDialog(p, dialog, row, shownAfter, pathAfter);
            EndWhatIsLeft(p, dialog);
        });
        const int result = dialog.ShowModal();
        ASSERT_TRUE(QTest::qWaitFor([&] { return person.Done(); }, 60000));
        EXPECT_TRUE(person.Failures().isEmpty()) << person.Failures().join(u"; "_s).toStdString();
        EXPECT_EQ(twain::CurrentSourceDialog(), nullptr);
        if (row.scans) {
            EXPECT_EQ(result, mrOk);
            EXPECT_TRUE(pathAfter.isEmpty()) << "a new picture, not yet stored";
            EXPECT_TRUE(HasColour(shownAfter)) << "scanned in the mode chosen";
            EXPECT_EQ(calls.size(), 1);
            const QString call = calls.value(0);
            const QString ref = call.section(u' ', 2);
            EXPECT_TRUE(call.startsWith(u"intake 1 "_s) && ref.endsWith(u".bmp"_s)) << call.toStdString();
            const QImage kept(Tavrel::GetImageFullPath(ref));
            EXPECT_EQ(kept.convertToFormat(QImage::Format_RGB32), shownAfter.convertToFormat(QImage::Format_RGB32));
            EXPECT_EQ(kept.width(), 157) << "40 mm at the 100 dpi chosen";
        } else {
            EXPECT_EQ(result, mrCancel);
            EXPECT_EQ(calls, QStringList()) << "the slot stays as it was";
            EXPECT_EQ(pathAfter, stored) << "the dialog keeps the stored picture";
            EXPECT_EQ(shownAfter.convertToFormat(QImage::Format_RGB32), storedPicture);
        }
    }
}

// The control: a component on a plain window that runs no modal loop, driven by the same input.
TEST_F(ImageScanOnAnXServer, TheSourceWindowOfAComponentOnAPlainWindowTakesTheSameInput)
{
    const testing_support::ScopedSeam chooser(twain::SetSourceChooser, [](const QStringList&) { return 0; });
    QWidget window;
    window.resize(300, 200);
    window.show();
    for (const SourceRow& row : kSourceRows) {
        SCOPED_TRACE(row.name);
        const twain_testing::TestBackend sane(u"mode Gray\n"_s);
        nsZTWAIN scanner(&window);
        ASSERT_TRUE(scanner.OpenDataSourceManager());
        ASSERT_EQ(scanner.SelectDataSourceFromUI(), 0);
        scanner.SetShowUI(true);
        const ScanPerson person([&row](ScanPerson& p) {
            if (!ThroughTheSourceWindow(p, row))
                EndTheSourceWindow(p);
        });
        EXPECT_TRUE(scanner.Scan());
        ASSERT_TRUE(QTest::qWaitFor([&] { return person.Done(); }, 60000));
        EXPECT_TRUE(person.Failures().isEmpty()) << person.Failures().join(u"; "_s).toStdString();
        EXPECT_TRUE(scanner.CloseDataSource());
        EXPECT_EQ(scanner.GetPictureCount(), row.scans ? 1 : 0);
        if (row.scans) {
            EXPECT_TRUE(HasColour(*scanner.GetPicture()));
            EXPECT_EQ(scanner.GetPicture()->width(), 157);
        }
    }
}

} // namespace
