// Where a form shows again under a window manager: the window manager reports the client
// area, and takes a window it is given by its frame back to where its frame was, so a form
// placed once by its frame crept one title bar lower at each showing.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Placement.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"

#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(FormPlaceOnAnXServer, AFormShowsAgainExactlyWhereItWent)
{
    if (!testing_support::OnAnXServer())
        GTEST_SKIP() << testing_support::kNeedsAnXServer;
    const testing_support::ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());
    TForm owner;
    owner.SetClientSize(900, 700);
    owner.move(20, 20);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    struct Case {
        const char* name;
        std::function<void(TForm&)> before;      // placing before its first showing
        int pause;                               // between the showings, in milliseconds
        std::function<QRect(TForm&)> meanwhile; // between the showings: where it shows next
    } const cases[] = {
        {"centred by Qt, shown again at once", [](TForm&) {}, 0, {}},
        {"centred by Qt, shown again after a while", [](TForm&) {}, 300, {}},
        {"placed as a client area", [&](TForm& f) { vcl::CentreOver(&f, &owner); }, 0, {}},
        {"placed by its frame", [](TForm& f) { f.move(300, 200); }, 0, {}},
        {"placed again by the program before the next showing", [&](TForm& f) { vcl::CentreOver(&f, &owner); }, 0,
         [](TForm& f) {
             const QRect there(QPoint(250, 330), f.size());
             f.setGeometry(there);
             return there;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm dialog;
        dialog.SetClientSize(300, 200);
        c.before(dialog);
        QRect expected = testing_support::ShowModalAndClose(dialog, c.pause);
        ASSERT_TRUE(expected.isValid());
        for (int showing = 2; showing <= 3; ++showing) {
            SCOPED_TRACE(showing);
            if (c.meanwhile)
                expected = c.meanwhile(dialog);
            EXPECT_EQ(testing_support::ShowModalAndClose(dialog, c.pause), expected);
        }
    }
}

} // namespace
