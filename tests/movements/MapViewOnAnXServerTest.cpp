// The map window on an X server with a window manager, opened by 地図 of the modal shipment
// window with the embedded browser, as a person meets it: the browser's OpenGL drawing makes
// Qt remake the window's platform window, which must stay owned by the shipment window, or
// every click and close request on it is dropped as blocked by the modal window.
#include "controls/WindowPosLinks.h"
#include "movements/MapViewFrm.h"
#include "tests/movements/DeliveryProject.h"
#include "tests/movements/MapPages.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"

#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace delivery_testing {
namespace {

using testing_support::ScopedGlobal;
using testing_support::ScopedSeam;

class MapViewFormOnAnXServer : public DeliveryProject {
protected:
    void SetUp() override
    {
        if (!testing_support::OnAnXServer())
            GTEST_SKIP() << testing_support::kNeedsAnXServer;
        if (const std::string skip = testing_support::EmbeddedBrowserSkip(); !skip.empty())
            GTEST_SKIP() << skip;
        DeliveryProject::SetUp();
        AddStock(u"A"_qs, u"商品A"_qs, u"600"_qs, u"1000"_qs);
        Ship(u"A"_qs, u"2024/01/02"_qs, 2);
        ASSERT_NE(Load(u"A"_qs), nullptr);
    }
};

TEST_F(MapViewFormOnAnXServer, ClosesByItsButtonItsFrameAndItsOwnerBesideTheModalShipmentWindow)
{
    const movements_testing::MapPages pages;
    static_cast<void>(pages.Page(u"京都市"_qs));
    const ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());
    // The main window runs modally under the shipment window, as in the program.
    TForm main;
    main.SetClientSize(800, 600);
    Tavrel::WindowPosLinks links;
    links.MainForm = &main;
    const ScopedSeam withMain(Tavrel::SetWindowPosLinks, links);

    // Each case on a map window new to the screen, as at its first showing.
    std::optional<TMapViewForm> map;
    struct Case {
        const char* name;
        std::function<bool()> close;
    } const cases[] = {
        {"its 閉じる button", [&] { return testing_support::ClickOnScreen(*map->CancelBtn); }},
        {"a close request to its frame", [&] { return testing_support::KeysToWindow(*map, u"alt+F4"_qs); }},
        {"its owner closing", [&] { return testing_support::ClickOnScreen(*form_->CancelBtn); }},
    };
    bool ran = false;
    const auto closings = [&] {
        ran = true;
        form_->AddressEdit->SetText(u"京都市"_qs);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            map.emplace();
            const ScopedGlobal<TMapViewForm*> global(MapViewForm, &*map);
            ASSERT_TRUE(testing_support::ClickOnScreen(*form_->MapBtn));
            ASSERT_TRUE(QTest::qWaitFor([&] { return map->isVisible() && map->ProcessPanel->isHidden(); }, 60000))
                << "the map page did not load";
            ASSERT_NE(map->MapWebBrowser, nullptr) << "no embedded browser";
            ASSERT_TRUE(c.close());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !map->isVisible(); }, 3000)) << "the map window stayed";
        }
        EXPECT_FALSE(form_->isVisible()) << "the shipment window stayed";
    };
    QTimer::singleShot(0, &main, [&] {
        QTimer::singleShot(0, form_.get(), [&] {
            closings();
            form_->hide(); // ends its modal loop whatever happened
        });
        form_->ShipmentReference(u"A"_qs);
        main.Close();
    });
    main.ShowModal();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace delivery_testing
