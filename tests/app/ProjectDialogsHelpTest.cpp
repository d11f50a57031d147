// The help page tells of the project dialogs as the program shows them: the restore offers
// only a new project, and the create dialog asks the name first and browses with 「...」.
#include "app/AddAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/RestoreFrm.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScriptedModal.h"

#include <QAction>
#include <QFile>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;

namespace {

// What a browser shows of the page: its text without the tags.
QString ShownHelpText()
{
    QFile file(QStringLiteral(TAVREL_HELP_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TAVREL_HELP_FILE;
    return QTextDocumentFragment::fromHtml(QString::fromUtf8(file.readAll())).toPlainText();
}

class ProjectDialogsHelp : public testing_support::ProjectWindowFixture {};

TEST_F(ProjectDialogsHelp, TellsOfTheRestoreAndTheCreateDialogAsTheyAre)
{
    const QString page = ShownHelpText();
    // The restore: only 「新規案件にセット」 is offered.
    EXPECT_FALSE(RestoreForm->NewAnkenBtn->isHidden());
    EXPECT_EQ(RestoreForm->NewAnkenBtn->text(), u"新規案件にセット"_s);
    EXPECT_TRUE(RestoreForm->RewriteBtn->isHidden());
    EXPECT_TRUE(page.contains(u"バックアップを選び「新規案件にセット」を押す"_s));
    EXPECT_FALSE(page.contains(u"既存の案件に上書き"_s));

    // The create dialog: the name has the focus first; the browse button is 「...」.
    bool nameFirst = false;
    testing_support::ScriptedModal modal;
    modal.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        nameFirst = form.NameEdit->hasFocus();
        EXPECT_EQ(form.FLB_01->Caption(), u"..."_s);
        EXPECT_EQ(form.FLB_01->toolTip(), u"ﾌｫﾙﾀﾞｰ参照"_s);
        form.CancelBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    EXPECT_TRUE(nameFirst);
    EXPECT_TRUE(page.contains(u"初めに「在庫案件名称」を入力し、次に「在庫案件記号」"_s));
    EXPECT_TRUE(page.contains(u"「...」ボタン（ヒント「ﾌｫﾙﾀﾞｰ参照」）"_s));

    // A photo slot's click, a double click too, opens the image dialog; its 原寸表示 shows the
    // picture at full size.
    EXPECT_FALSE(page.contains(u"ダブルクリックすると原寸"_s));
    EXPECT_TRUE(page.contains(u"「原寸表示」で原寸大で見られます"_s));
}

} // namespace
