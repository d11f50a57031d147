// The end of the program on an X server with a window manager, after the map window was
// opened beside a modal window with the embedded browser: 終了 ends the program, so that the
// next start finds no copy holding the single-copy lock.
#include "app/Entry.h"
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "movements/MapViewFrm.h"
#include "platform/vcl/Application.h"
#include "tests/movements/MapPages.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"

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
    if (const std::string skip = testing_support::EmbeddedBrowserSkip(); !skip.empty())
        GTEST_SKIP() << skip;
    const movements_testing::MapPages pages;
    static_cast<void>(pages.Page(u"京都市"_s));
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

    // The next start is not locked out.
    QLockFile lock(Tavrel::SingleInstanceLockPath());
    EXPECT_TRUE(lock.tryLock(0));
}

} // namespace
