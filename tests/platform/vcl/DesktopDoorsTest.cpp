// The doors of boxes and waits need no window system: the application object puts the
// desktop's box and wait behind them, and without those a box shows nothing and a wait
// simply blocks until the child ends.
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/ProcessWait.h"
#include "platform/vcl/QtMessageBox.h"
#include "platform/vcl/Wait.h"
#include "tests/support/ScopedSeam.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Replaces the desktop's box for a scope; the application object's box comes back after.
class ScopedDesktopBox {
public:
    explicit ScopedDesktopBox(vcl::MessageBoxResponder box) { vcl::SetDesktopMessageBox(std::move(box)); }
    ~ScopedDesktopBox() { vcl::InstallQtMessageBox(); }
    ScopedDesktopBox(const ScopedDesktopBox&) = delete;
    ScopedDesktopBox& operator=(const ScopedDesktopBox&) = delete;
};

} // namespace

TEST(DesktopDoors, TheApplicationObjectPutsTheDesktopsWaitBehindTheDoor)
{
    const vcl::ProcessWaiter waiter = vcl::SetProcessWaiter(nullptr);
    static_cast<void>(vcl::SetProcessWaiter(waiter));
    EXPECT_EQ(waiter, &vcl::WaitWithClosedInput);
}

TEST(DesktopDoors, ATestsResponderGoesBeforeTheDesktopsBoxAndWithoutEitherNoBoxShows)
{
    std::vector<QString> desktop;
    const testing_support::ScopedSeam noResponder(vcl::SetMessageBoxResponder, vcl::MessageBoxResponder{});
    std::optional<ScopedDesktopBox> desktopBox(std::in_place, [&desktop](const vcl::MessageBoxRequest& r) {
        desktop.push_back(r.text);
        return vcl::MessageBoxReply{vcl::IDYES, false};
    });
    EXPECT_EQ(vcl::ShowMessageBox({nullptr, u"a"_s, {}, vcl::MB_YESNO, {}, {}}).result, vcl::IDYES);
    {
        const testing_support::ScopedSeam responder(vcl::SetMessageBoxResponder, vcl::MessageBoxResponder{[](const auto&) {
                                                        return vcl::MessageBoxReply{vcl::IDNO, false};
                                                    }});
        EXPECT_EQ(vcl::ShowMessageBox({nullptr, u"b"_s, {}, vcl::MB_YESNO, {}, {}}).result, vcl::IDNO);
    }
    EXPECT_EQ(desktop, std::vector<QString>{u"a"_s});

    desktopBox.emplace(vcl::MessageBoxResponder{});
    const vcl::MessageBoxReply none = vcl::ShowMessageBox({nullptr, u"c"_s, {}, vcl::MB_YESNO, {}, {}});
    EXPECT_EQ(none.result, 0);
    EXPECT_FALSE(none.checked);
}

TEST(DesktopDoors, WithoutTheDesktopsWaitTheWaitBlocksUntilTheChildEnds)
{
    const testing_support::ScopedSeam plain(vcl::SetProcessWaiter, vcl::ProcessWaiter{nullptr});
    QProcess child;
    child.start(u"sh"_s, {u"-c"_s, u"sleep 0.2; exit 3"_s});
    ASSERT_TRUE(child.waitForStarted());
    EXPECT_TRUE(vcl::WaitForProcess(child, nullptr));
    EXPECT_EQ(child.state(), QProcess::NotRunning);
    EXPECT_EQ(child.exitCode(), 3);
}
