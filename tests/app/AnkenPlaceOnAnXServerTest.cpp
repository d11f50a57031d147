// Where the create dialog (在庫案件作成, and 在庫案件復帰 for the restore) and the restore's list
// of backups show under a window manager: at every showing where they went the first time (the
// create dialog centred on the project window), never one title bar lower.
#include "app/AddAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/RestoreFrm.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/OnAnXServer.h"
#include "tests/support/ScopedSeam.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class AnkenPlaceOnAnXServer : public testing_support::ProjectWindowFixture {};

TEST_F(AnkenPlaceOnAnXServer, TheCreateAndRestoreWindowsShowAgainWhereTheyWent)
{
    if (!testing_support::OnAnXServer())
        GTEST_SKIP() << testing_support::kNeedsAnXServer;
    const testing_support::ScopedSeam realLoops(vcl::SetModalResponder, vcl::ModalResponder());
    ManageForm->move(40, 30);
    ManageForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ManageForm));
    const QRect owner = testing_support::SettledPlace(*ManageForm);
    struct Case {
        const char* name;
        TForm* form;
        bool restoreMode;
        bool centred; // on the project window
    } const cases[] = {
        {"在庫案件作成", AddAnkenForm, false, true},
        {"在庫案件復帰, the create dialog for a backup", AddAnkenForm, true, true},
        {"在庫案件復帰, the list of backups", RestoreForm, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddAnkenForm->RestoreMode = c.restoreMode;
        const QRect first = testing_support::ShowModalAndClose(*c.form);
        ASSERT_TRUE(first.isValid());
        if (c.centred) {
            EXPECT_LE((first.center() - owner.center()).manhattanLength(), 2) << "centred on the project window";
        }
        for (int showing = 2; showing <= 3; ++showing) {
            SCOPED_TRACE(showing);
            EXPECT_EQ(testing_support::ShowModalAndClose(*c.form), first);
        }
    }
    AddAnkenForm->RestoreMode = false;
}

} // namespace
