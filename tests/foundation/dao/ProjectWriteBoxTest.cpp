// The project database tells the doors of boxes and modal forms when it holds a transaction
// open: the test main fails every test that shows a box then, and here the notice is a seam.
#include "tests/foundation/dao/DaoWrapperFixture.h"

#include "foundation/dao/WriteTransaction.h"
#include "platform/vcl/BoxInWrite.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;
using dao_wrapper_testing::kWidePassword;

TEST(ProjectWriteBox, ABoxShownWhileTheProjectDatabaseHoldsATransactionIsNoticed)
{
    testing_support::TempFolder folder;
    const QString path = folder.File(u"tvpro.mdb"_s);
    dao::DBEngine().CreateDatabase(path, kWidePassword.toStdString());
    ASSERT_TRUE(DB.Init());
    ASSERT_TRUE(DB.GetDataBaseFromPath(path, false, false, kWidePassword));
    QStringList noticed;
    const testing_support::ScopedSeam notice(vcl::SetBoxInWriteNotice,
                                             [&noticed](const UnicodeString& what) { noticed << what; });
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK).Answer(vcl::IDOK);
    vcl::MessageBoxRequest box;
    box.caption = u"Tavrel"_s;

    box.text = u"before"_s;
    vcl::ShowMessageBox(box);
    EXPECT_TRUE(Tavrel::WriteInTransaction(DB, [&box] {
        box.text = u"inside"_s;
        vcl::ShowMessageBox(box);
        return true;
    }));
    box.text = u"after"_s;
    vcl::ShowMessageBox(box);
    DB.Close();

    EXPECT_EQ(noticed, QStringList{u"[Tavrel] inside"_s});
    EXPECT_EQ(boxes.Shown().size(), 3u);
}
