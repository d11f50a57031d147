// The end of the program on an X server with a window manager, after the map window was
// opened beside a modal window with the embedded browser: 終了 ends the program, so that the
// next start finds no copy holding the single-copy lock.
#include "app/Entry.h"
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "movements/MapViewFrm.h"
#include "platform/vcl/Application.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"

#include <QLockFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ProgramEndOnAnXServer, EndEndsTheProgramAfterTheMapWasShown)
{
    if (!testing_support::OnAnXServer())
        GTEST_SKIP() << testing_support::kNeedsAnXServer;
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "Qt WebEngine's Chromium trips the address sanitizer; the plain build runs this";
#endif
    // As root Chromium starts only without its sandbox; the page is a local file.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    testing_support::TempFolder pages;
    static_cast<void>(pages.Write(u"京都市"_s, "<html><body>京都市</body></html>"));
    const QUrl before = Tavrel::SetMapPlacePages(QUrl::fromLocalFile(pages.Path() + u'/'));
    const testing_support::ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());

    bool ended = true;
    EXPECT_EQ(Tavrel::ProgramEntry([&] {
                  // Whatever keeps the program running fails here instead of hanging the test.
                  QTimer stuck;
                  stuck.setSingleShot(true);
                  QObject::connect(&stuck, &QTimer::timeout, [&] {
                      ended = false;
                      TApplication::exit(0);
                  });
                  QTimer::singleShot(0, ManageForm, [&] {
                      ASSERT_TRUE(QTest::qWaitFor([] { return Tavrel::FormsMade(); }));
                      // The map opened from a modal window, which then closes, as the shipment
                      // window does.
                      TForm shipment;
                      shipment.SetClientSize(700, 500);
                      QTimer::singleShot(0, &shipment, [&] {
                          MapViewForm->ShowMap(u"京都市"_s);
                          EXPECT_TRUE(QTest::qWaitFor([] { return MapViewForm->ProcessPanel->isHidden(); }, 60000))
                              << "the map page did not load";
                          shipment.hide();
                      });
                      shipment.ShowModal();
                      EXPECT_TRUE(testing_support::ClickOnScreen(*ManageForm->EndBtn)); // 終了
                      stuck.start(15000);
                  });
                  return TApplication::exec();
              }),
              0);
    EXPECT_TRUE(ended) << "the program kept running after 終了";
    Tavrel::SetMapPlacePages(before);

    // The next start is not locked out.
    QLockFile lock(Tavrel::SingleInstanceLockPath());
    EXPECT_TRUE(lock.tryLock(0));
}

} // namespace
