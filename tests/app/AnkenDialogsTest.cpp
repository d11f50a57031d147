// The create, register and change dialogs, pressed through the project window's commands.
#include "app/AddAnkenFrm.h"
#include "app/ChangeAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/RefAnkenFrm.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/SchemaUpgrade.h"
#include "foundation/dao/nsDAO.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "platform/shell/FolderPicker.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <filesystem>

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;

// Each suite is named after its dialog; inside this file the name stands for the fixture.
class TAddAnkenForm : public testing_support::ProjectWindowFixture {
protected:
    // The projects, backup folders and broken files of these tests go under this folder, and
    // File() gives the full path of a name in it.
    TempFolder folder_;
    // The create command takes the files of a new project from this source, so OK can make a real
    // project. As a member it covers the whole test.
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
};
// An empty subclass only gives its tests a suite of their own. Because these names hide the
// dialogs' names here, the tests write ::TRefAnkenForm with the leading colons when they mean the
// dialog.
class TRefAnkenForm : public TAddAnkenForm {};
class TChangeAnkenForm : public TAddAnkenForm {};

// Makes the folder itself but not its parents, so the parent of the target must exist first. A
// file already there makes the copy throw, because no overwrite option is given.
void CopyTemplate(const QString& to)
{
    std::filesystem::copy(testing_support::TemplateFolder().toStdString(), to.toStdString(),
                          std::filesystem::copy_options::recursive);
}

// The symbol is typed key by key because the folder box must be right after each key, not only at
// the end.
TEST_F(TAddAnkenForm, TheFolderFollowsTheSymbolAndTheBrowsedFolderTakesIt)
{
    // The last part is an ordinary folder name, not an earlier symbol: the symbol is added behind
    // OLD and does not replace it.
    const QString base = folder_.File(u"data/OLD"_qs);
    // Stands in for the system's folder picker. It returns the folder without a symbol, so the
    // "/AB" seen later can only have been added by the dialog.
    ScopedSeam picker(shell::SetFolderPicker, [this](const shell::FolderPickRequest& request) -> std::optional<QString> {
        EXPECT_EQ(request.title, QStringLiteral("ﾌｫﾙﾀﾞｰを選択してください"));
        return folder_.File(u"chosen"_qs);
    });
    ScriptedModal modal;
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("在庫案件作成"));
        EXPECT_TRUE(form.NameEdit->hasFocus());
        form.PrjPosEdit->SetText(base);
        QTest::keyClicks(form.SymbolEdit, u"a"_qs);
        EXPECT_EQ(form.PrjPosEdit->Text(), base + u"/A"_qs);
        // The second key replaces the proposed part instead of adding to it: base/A becomes
        // base/AB, not base/A/AB. The "!" is dropped, so neither the symbol nor the folder shows
        // it.
        QTest::keyClicks(form.SymbolEdit, u"b!"_qs);
        EXPECT_EQ(form.SymbolEdit->Text(), QStringLiteral("AB"));
        EXPECT_EQ(form.PrjPosEdit->Text(), base + u"/AB"_qs);
        // Browsing changes the base and keeps the symbol: "chosen" from the picker and AB from the
        // box give chosen/AB.
        form.FLB_01->click();
        EXPECT_EQ(form.PrjPosEdit->Text(), folder_.File(u"chosen/AB"_qs));
        form.CancelBtn->click();
    });
    ManageForm->AddMenu->trigger();
    EXPECT_EQ(modal.Shown().size(), 1u);
    EXPECT_TRUE(AnkenList.empty());
}

// Pasted text does not arrive as single typed letters, so the upper case has to hold for this way
// in as well. The record is checked too, not just the edit box.
TEST_F(TAddAnkenForm, APastedSymbolIsStoredInUpperCaseLikeATypedOne)
{
    const QString folder = folder_.File(u"data/PASTED"_qs);
    ScriptedModal modal;
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        form.NameEdit->SetText(u"貼り付けた案件"_qs);
        // Mixes small letters with the other permitted characters: ab-c_9 must become AB-C_9, with
        // the hyphen, underscore and digit unchanged.
        QApplication::clipboard()->setText(u"ab-c_9"_qs);
        form.SymbolEdit->setFocus();
        QTest::keySequence(form.SymbolEdit, QKeySequence::Paste);
        EXPECT_EQ(form.SymbolEdit->Text(), QStringLiteral("AB-C_9"));
        // Set after the paste, so it replaces whatever folder the symbol proposed.
        form.PrjPosEdit->SetText(folder);
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    ASSERT_EQ(modal.Shown().size(), 1u);
    const ClsAnkenData* made = ManageForm->SelectedAnken();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->symbol, QStringLiteral("AB-C_9"));
}

// All refusals happen in one showing of the dialog. That tests the messages and also that a
// refusal leaves the dialog usable for the next input.
TEST_F(TAddAnkenForm, OkChecksInOrderAndStaysOpenOnEachRefusal)
{
    const QString taken = folder_.File(u"taken"_qs);
    // Registers a record only. The folder is not made on disk, which the check after the command
    // relies on.
    Register(u"TAKEN"_qs, taken);
    // The file only has to exist under the project database's name for a create to be refused. Its
    // nine characters are counted again at the end.
    folder_.Write(u"HELD/tvpro.mdb"_qs, "a project");
    // Neither "new" nor "A" exists yet. One missing parent is made, whereas no/such/A in the table
    // lacks two levels and is refused.
    const QString ok = folder_.File(u"new/A"_qs);
    // Each row spoils one input and keeps the others acceptable, going from symbol to name to
    // folder. The row taken/sub/A also has no parent on disk, so its text shows that the test
    // against other projects comes before the test of the parent.
    const struct {
        QString symbol;
        QString name;
        QString folder;
        QString text;
    } cases[] = {
        {u" "_qs, u"名"_qs, ok, u"在庫案件記号を入力してください"_qs},
        {u"A"_qs, u"  "_qs, ok, u"在庫案件名称を入力してください"_qs},
        {u"A B"_qs, u"名"_qs, ok,
         u"在庫案件記号[A B]に使用できない文字が含まれているか、32文字を超えています。\n英数字と「-」「_」の32文字以内で入力してください。"_qs},
        {u"TAKEN"_qs, u"名"_qs, ok, u"在庫案件記号[TAKEN]は既に存在します"_qs},
        {u"A"_qs, u"名"_qs, u"data/A"_qs, u"在庫案件データ格納ディレクトリ[data/A]の作成が出来ません。\n不正なパスが指定されています。"_qs},
        // Inside another project's folder, or holding one: refused before the parent is made.
        {u"A"_qs, u"名"_qs, taken + u"/sub/A"_qs,
         u"在庫案件データ格納ディレクトリ["_qs + taken + u"/sub/A]は、在庫案件[TAKEN]のディレクトリ["_qs + taken +
             u"]の中にあります。\n他の在庫案件のディレクトリの外にあるディレクトリを指定してください。"_qs},
        {u"A"_qs, u"名"_qs, folder_.Path(),
         u"在庫案件データ格納ディレクトリ["_qs + folder_.Path() + u"]は、在庫案件[TAKEN]のディレクトリ["_qs + taken +
             u"]を含んでいます。\n他の在庫案件のディレクトリを含まないディレクトリを指定してください。"_qs},
        {u"A"_qs, u"名"_qs, u"/usr/A"_qs,
         u"親フォルダ[/usr]は/usrなどのシステムフォルダです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。"_qs},
        {u"A"_qs, u"名"_qs, folder_.File(u"no/such/A"_qs),
         u"親フォルダ["_qs + folder_.File(u"no/such"_qs) +
             u"]はフォルダで無いか、存在しないパスです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。"_qs},
        {u"A"_qs, u"名"_qs, folder_.File(u"HELD"_qs),
         u"在庫案件データ格納ディレクトリ["_qs + folder_.File(u"HELD"_qs) +
             u"]には既に在庫案件データが存在します。\n「在庫案件登録」で登録してください。"_qs},
    };
    ScriptedBoxes boxes;
    ScriptedModal modal;
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        for (const auto& c : cases) {
            form.SymbolEdit->SetText(c.symbol);
            form.NameEdit->SetText(c.name);
            form.PrjPosEdit->SetText(c.folder);
            // The box opens inside click(), so its answer must be queued beforehand. A box without
            // a queued answer fails the test.
            boxes.Answer(vcl::IDOK);
            form.OkBtn->click();
            EXPECT_EQ(boxes.Last().text, c.text);
            EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
            // mrNone means that OK has not closed the dialog, so the next row can go into the same
            // showing.
            EXPECT_EQ(form.ModalResult(), mrNone);
        }
        // The refused folder's parent was made by the check; a good input closes with OK.
        form.SymbolEdit->SetText(u"NEW-1"_qs);
        // The blanks around the name are there to be trimmed: the record must hold the name
        // without them.
        form.NameEdit->SetText(u" 新しい案件 "_qs);
        // The folder comes after the symbol, here and in the loop, so that a proposal made from
        // the symbol cannot replace the folder under test.
        form.PrjPosEdit->SetText(ok);
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    // One box for each row and none for the good input, for which no answer was queued.
    EXPECT_EQ(boxes.Shown().size(), std::size(cases));
    // Still the nine bytes of "a project": the refused create did not overwrite the database that
    // was there.
    EXPECT_EQ(QFile(folder_.File(u"HELD/tvpro.mdb"_qs)).size(), 9);
    EXPECT_FALSE(QFileInfo::exists(taken)) << "nothing written for a folder refused";

    // The command made the project and lists it selected.
    ASSERT_EQ(AnkenList.size(), 2u);
    // The pointer is null when no project is selected, so it is asserted before the fields are
    // read.
    const ClsAnkenData* made = ManageForm->SelectedAnken();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->symbol, QStringLiteral("NEW-1"));
    EXPECT_EQ(made->NAME, QStringLiteral("新しい案件"));
    EXPECT_EQ(made->DIR, ok);
    EXPECT_TRUE(QFileInfo(ok + u"/tvpro.mdb"_qs).isFile());
    EXPECT_EQ(Tavrel::GetSelAnken(), QStringLiteral("NEW-1"));
}

// Restore and create share one dialog object, so a mode left over from one could show in the
// other.
TEST_F(TAddAnkenForm, TheCreateCommandShowsItsCaptionAfterTheRestoreUsedTheDialog)
{
    ScriptedModal modal;
    modal.On<::TAddAnkenForm>([](::TAddAnkenForm& form) { EXPECT_EQ(form.Caption(), QStringLiteral("在庫案件復帰")); });
    // Nothing in this test sets RestoreMode back. The second caption is therefore right only if
    // the create command does so itself.
    AddAnkenForm->RestoreMode = true;
    AddAnkenForm->ShowModal();
    // Takes the place of the first handler for this dialog; were both to run, the caption check of
    // one would fail.
    modal.On<::TAddAnkenForm>([](::TAddAnkenForm& form) { EXPECT_EQ(form.Caption(), QStringLiteral("在庫案件作成")); });
    ManageForm->AddMenu->trigger();
    EXPECT_EQ(modal.Shown().size(), 2u);
}

// The refusals come first and the accepted folder last, in one showing. Afterwards the database
// versions show which project was upgraded and which was left alone.
TEST_F(TRefAnkenForm, RefusesAFolderWithoutAProjectAndUpgradesAnOlderOne)
{
    const QString old = folder_.File(u"OLDPRJ"_qs);
    CopyTemplate(old);
    const QString oldDb = old + u"/tvpro.mdb"_qs;
    // DB is the program's shared connection. It is closed after each reading, so the dialog does
    // not find it still open on this file.
    ASSERT_TRUE(DB.GetDataBaseFromPath(oldDb, false, false, Tavrel::GetProjectDBPassword()));
    const auto before = Tavrel::ReadDataBaseVersion(DB);
    DB.Close();
    // The template must be older than version 44 or carry no version. Otherwise the later check
    // for 44 would pass without any upgrade.
    ASSERT_TRUE(!before || *before < 44);
    // The file has the right name but is no database, so the search for project data succeeds and
    // only opening it can fail.
    folder_.Write(u"BROKEN/tvpro.mdb"_qs, "broken");
    QDir().mkpath(folder_.File(u"EMPTY"_qs));
    // A project folder inside the folder of the registered project OUTER.
    const QString outer = folder_.File(u"OUTER"_qs);
    const QString inner = outer + u"/INNER"_qs;
    // CopyTemplate makes just the last folder of its target, so OUTER has to exist before INNER is
    // copied into it.
    QDir().mkpath(outer);
    CopyTemplate(inner);
    // OUTER holds no database of its own. Its record alone makes INNER a folder inside another
    // project.
    Register(u"OUTER"_qs, outer);

    // The last row is a complete older project that would be accepted elsewhere, so only its place
    // can be the reason for the refusal.
    const struct {
        QString folder;
        QString text;
    } cases[] = {
        {folder_.File(u"MISSING"_qs), u"在庫案件データ格納ディレクトリ["_qs + folder_.File(u"MISSING"_qs) + u"]は存在しません。"_qs},
        {folder_.File(u"EMPTY"_qs), u"在庫案件データ格納ディレクトリ["_qs + folder_.File(u"EMPTY"_qs) +
                                        u"]に、在庫案件データが存在しません。\n在庫案件データが存在するディレクトリを指定してください。"_qs},
        {folder_.File(u"BROKEN"_qs),
         u"在庫案件データ格納ディレクトリ["_qs + folder_.File(u"BROKEN"_qs) +
             u"]の在庫案件データへの書き込みが許可されていないかデータベースが不正です。\nアクセス権限の設定などを確認してください。"_qs},
        {inner, u"在庫案件データ格納ディレクトリ["_qs + inner + u"]は、在庫案件[OUTER]のディレクトリ["_qs + outer +
                    u"]の中にあります。\n他の在庫案件のディレクトリの外にあるディレクトリを指定してください。"_qs},
    };
    ScriptedBoxes boxes;
    ScriptedModal modal;
    modal.On<::TRefAnkenForm>([&](::TRefAnkenForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("在庫案件登録"));
        form.NameEdit->SetText(u"既存"_qs);
        // Symbol and name are valid and stay as they are, so each message comes from the folder.
        form.SymbolEdit->SetText(u"OLD"_qs);
        for (const auto& c : cases) {
            form.PrjPosEdit->SetText(c.folder);
            boxes.Answer(vcl::IDOK);
            form.OkBtn->click();
            EXPECT_EQ(boxes.Last().text, c.text);
            EXPECT_EQ(form.ModalResult(), mrNone);
        }
        form.PrjPosEdit->SetText(old);
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->RefMenu->trigger();
    EXPECT_EQ(boxes.Shown().size(), std::size(cases));
    ASSERT_EQ(AnkenList.size(), 2u);
    // Searched by symbol, because OUTER is in the list as well and the order of the two is not
    // what is tested.
    const auto registered = std::find_if(AnkenList.begin(), AnkenList.end(),
                                         [](const ClsAnkenData& rec) { return rec.symbol == QStringLiteral("OLD"); });
    ASSERT_NE(registered, AnkenList.end());
    EXPECT_EQ(registered->DIR, old);
    // A project newly registered starts with the folder set STANDARD selected.
    EXPECT_EQ(registered->SELECT_FOLDERSET, QStringLiteral("STANDARD"));
    ASSERT_TRUE(DB.GetDataBaseFromPath(oldDb, false, false, Tavrel::GetProjectDBPassword()));
    EXPECT_EQ(Tavrel::ReadDataBaseVersion(DB), 44);
    DB.Close();
    // The refusal must come before the upgrade: INNER is opened again and must have the version
    // read from the template at the start.
    ASSERT_TRUE(DB.GetDataBaseFromPath(inner + u"/tvpro.mdb"_qs, false, false, Tavrel::GetProjectDBPassword()));
    EXPECT_EQ(Tavrel::ReadDataBaseVersion(DB), before) << "the refused folder's database is not upgraded";
    DB.Close();
}

// With the backup folder X/bk, a project whose folder is X (or X/bk itself) would make every
// later backup refused: the create and register dialogs refuse it where the folder is given.
TEST_F(TAddAnkenForm, NoProjectIsMadeOrRegisteredAroundTheBackupFolder)
{
    const QString around = folder_.File(u"X"_qs);
    const QString backups = around + u"/bk"_qs;
    // X has to hold a real project, or registering it would be refused for having no data. For the
    // create row that project is a second reason to refuse, so the expected text also shows that
    // the backup folder is tested first.
    CopyTemplate(around);
    QDir().mkpath(backups);
    Tavrel::SaveBackupDir(backups);
    const QString advice = u"\nバックアップフォルダを含まないディレクトリを指定してください。"_qs;
    const QString holds = u"在庫案件データ格納ディレクトリ["_qs + around + u"]は、バックアップフォルダ["_qs + backups + u"]を含んでいます。"_qs + advice;
    const QString is = u"在庫案件データ格納ディレクトリ["_qs + backups + u"]は、バックアップフォルダ["_qs + backups + u"]です。"_qs + advice;
    const QString inner = backups + u"/IN"_qs;
    // Likewise a complete project, so that its place inside the backup folder is what the register
    // command objects to.
    CopyTemplate(inner);
    const QString inside = u"在庫案件データ格納ディレクトリ["_qs + inner + u"]は、バックアップフォルダ["_qs + backups +
                           u"]の中にあります。\nバックアップフォルダの外にあるディレクトリを指定してください。"_qs;
    // Three relations are covered: the project folder holds the backup folder, is the same folder,
    // or lies inside it. The same folder is tried with the create command only, as bk has no
    // project to register.
    const struct {
        const char* name;
        QAction* command;
        QString folder;
        QString text;
    } cases[] = {
        {"created around it", ManageForm->AddMenu, around, holds},
        {"created in it", ManageForm->AddMenu, backups, is},
        {"registered around it", ManageForm->RefMenu, around, holds},
        {"created inside it", ManageForm->AddMenu, inner, inside},
        {"registered inside it", ManageForm->RefMenu, inner, inside},
    };
    ScriptedBoxes boxes;
    ScriptedModal modal;
    // Takes the type both dialogs can be passed as, so one body serves the two commands. Cancel is
    // needed at the end because the refused OK leaves the dialog open.
    const auto refuse = [&](TAnkenEditForm& form, const QString& folder) {
        form.SymbolEdit->SetText(u"NEW"_qs);
        form.NameEdit->SetText(u"名"_qs);
        form.PrjPosEdit->SetText(folder);
        boxes.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrNone);
        form.CancelBtn->click();
    };
    ManageForm->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both handlers are set in every round, and the command decides which dialog opens and so
        // which one runs. They refer to the current row, hence the renewal for each.
        modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) { refuse(form, c.folder); });
        modal.On<::TRefAnkenForm>([&](::TRefAnkenForm& form) { refuse(form, c.folder); });
        c.command->trigger();
        // Guards the reading of Last(), which needs at least one box.
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Last().text, c.text);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        EXPECT_TRUE(AnkenList.empty());
    }
    EXPECT_EQ(boxes.Shown().size(), std::size(cases));
}

// A create refused for the backup folder, cancelled and begun again: the folder the symbol is
// added to is no longer the refused one, so typing a symbol proposes nothing inside it.
TEST_F(TAddAnkenForm, TheNextProposalDoesNotStartFromARefusedFolder)
{
    const QString backups = folder_.File(u"bk"_qs);
    QDir().mkpath(backups);
    Tavrel::SaveBackupDir(backups);
    ScriptedBoxes boxes;
    ScriptedModal modal;
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        form.NameEdit->SetText(u"名"_qs);
        form.SymbolEdit->SetText(u"ABC"_qs);
        // Set after the symbol, so the dialog is left with bk/ABC, a folder inside the backup
        // folder.
        form.PrjPosEdit->SetText(backups + u"/ABC"_qs);
        boxes.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrNone);
        form.CancelBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        form.NameEdit->SetText(u"名"_qs);
        // Had bk stayed the base, this symbol would propose bk/DAY.
        form.SymbolEdit->SetText(u"DAY"_qs);
        EXPECT_FALSE(form.PrjPosEdit->Text().startsWith(backups)) << form.PrjPosEdit->Text().toStdString();
        // The second OK must be refused too, as no usable folder was given. Its message is not
        // compared; the count of two boxes below covers it.
        boxes.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrNone);
        form.CancelBtn->click();
    });
    ManageForm->AddMenu->trigger();
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_TRUE(AnkenList.empty());
    EXPECT_FALSE(QFileInfo::exists(backups + u"/DAY"_qs));
}

// Two projects made one after the other: the folder that holds the first is the base of the
// second's proposal, which its symbol completes and OK makes.
TEST_F(TAddAnkenForm, TheSecondCreateOfARunProposesAFolderBesideTheFirst)
{
    const QString data = folder_.File(u"data"_qs);
    QDir().mkpath(data);
    ScriptedBoxes boxes;
    ScriptedModal modal;
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        form.NameEdit->SetText(u"最初"_qs);
        // Here the folder comes before the symbol, unlike in the tests above, because the proposal
        // itself is wanted: data is the base and "ab" completes it to data/AB.
        form.PrjPosEdit->SetText(data);
        QTest::keyClicks(form.SymbolEdit, u"ab"_qs);
        EXPECT_EQ(form.PrjPosEdit->Text(), data + u"/AB"_qs);
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    // Without the first project the second showing would prove nothing, so the test stops here.
    ASSERT_EQ(AnkenList.size(), 1u);
    modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
        // The box opens with the first project's parent and a slash, without AB. Typing "cd" then
        // gives data/CD with a single slash.
        EXPECT_EQ(form.PrjPosEdit->Text(), data + u"/"_qs);
        form.NameEdit->SetText(u"次"_qs);
        QTest::keyClicks(form.SymbolEdit, u"cd"_qs);
        EXPECT_EQ(form.PrjPosEdit->Text(), data + u"/CD"_qs);
        form.OkBtn->click();
    });
    ManageForm->AddMenu->trigger();
    // The text after << is evaluated only when the check fails, so Last() is not called while
    // there is no box.
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.Last().text.toStdString();
    ASSERT_EQ(modal.Shown().size(), 2u);
    ASSERT_EQ(AnkenList.size(), 2u);
    const ClsAnkenData* made = ManageForm->SelectedAnken();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->symbol, QStringLiteral("CD"));
    EXPECT_EQ(made->DIR, data + u"/CD"_qs);
    EXPECT_TRUE(QFileInfo(data + u"/CD/tvpro.mdb"_qs).isFile());
}

// The folder left from the last showing is cleared only where every proposal in it would be
// refused: a project's folder or the backup folder, or a folder inside one of them. A folder
// that holds them stays the base.
TEST_F(TAddAnkenForm, TheLeftFolderIsClearedOnlyWithinAProjectOrTheBackupFolder)
{
    const QString data = folder_.File(u"data"_qs);
    const QString project = data + u"/AB"_qs;
    QDir().mkpath(data);
    CopyTemplate(project);
    // Registered as well as copied, since the dialog knows other projects by their records.
    Register(u"AB"_qs, project);
    const QString keep = folder_.File(u"keep"_qs);
    const QString backups = keep + u"/bk"_qs;
    QDir().mkpath(backups);
    Tavrel::SaveBackupDir(backups);
    // The two "sub" folders are not made by the test: what counts is where the path lies, not
    // whether it exists.
    const struct {
        const char* name;
        QString folder;
        bool cleared;
    } cases[] = {
        {"holding a project", data, false},
        {"holding the backup folder", keep, false},
        {"a project's folder", project, true},
        {"inside a project's folder", project + u"/sub"_qs, true},
        {"the backup folder", backups, true},
        {"inside the backup folder", backups + u"/sub"_qs, true},
    };
    ScriptedModal modal;
    ManageForm->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first showing leaves the folder in the box and cancels. The second one, opened by
        // the same command, shows whether it was kept.
        modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
            form.PrjPosEdit->SetText(c.folder);
            form.CancelBtn->click();
        });
        ManageForm->AddMenu->trigger();
        modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
            // For example, keep stays in the box although it holds bk, while bk/sub comes back
            // empty.
            EXPECT_EQ(form.PrjPosEdit->Text(), c.cleared ? QString() : c.folder);
            form.CancelBtn->click();
        });
        ManageForm->AddMenu->trigger();
    }
    // Two showings for each row, so no round was skipped.
    EXPECT_EQ(modal.Shown().size(), 2 * std::size(cases));
    EXPECT_EQ(AnkenList.size(), 1u);
}

TEST_F(TChangeAnkenForm, ARenameKeepsTheBackupTimeAndTheRememberedSelection)
{
    // The time has a fraction that a double holds exactly, so it can be compared with EXPECT_EQ
    // after being stored and read.
    Register(u"KEEP"_qs, folder_.Path(), 46000.5);
    {
        std::vector<ClsAnkenData> list;
        ASSERT_TRUE(Tavrel::GetAnkenList(list));
        // Values the change dialog does not show are given contents of their own, so that a rename
        // resetting them would be noticed.
        list[0].SELECT_FOLDERSET = u"SET2"_qs;
        list[0].SELECT_FOLDER = 12;
        list[0].SELECT_GOODSTURN = u"G-1"_qs;
        ASSERT_TRUE(Tavrel::ModifyAnken(&list[0]));
    }
    // The change command works on the selected project, so the selection is stored before the
    // window is shown.
    Tavrel::SetSelAnken(u"KEEP"_qs);
    ScriptedBoxes boxes;
    ScriptedModal modal;
    modal.On<::TChangeAnkenForm>([&](::TChangeAnkenForm& form) {
        EXPECT_EQ(form.Caption(), QStringLiteral("在庫案件情報変更"));
        // A change covers the name only: the symbol cannot be edited and the button for browsing
        // folders is hidden.
        EXPECT_TRUE(form.SymbolEdit->ReadOnly());
        EXPECT_FALSE(form.FLB_01->isVisible());
        EXPECT_EQ(form.SymbolEdit->Text(), QStringLiteral("KEEP"));
        form.NameEdit->SetText(u""_qs);
        boxes.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫案件名称を入力してください"));
        form.NameEdit->SetText(u"改名"_qs);
        // No answer is queued for this press, so a box would fail the test.
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->ModifyMenu->trigger();
    ASSERT_EQ(AnkenList.size(), 1u);
    const ClsAnkenData& rec = AnkenList[0];
    EXPECT_EQ(rec.NAME, QStringLiteral("改名"));
    EXPECT_EQ(rec.LAST_BKTIME, 46000.5);
    EXPECT_EQ(rec.SELECT_FOLDERSET, QStringLiteral("SET2"));
    EXPECT_EQ(rec.SELECT_FOLDER.value, 12);
    EXPECT_EQ(rec.SELECT_GOODSTURN, QStringLiteral("G-1"));
    // The window's list must show the new name too, not only the record behind it.
    EXPECT_EQ(ManageForm->StocksListView->topLevelItem(0)->text(1), QStringLiteral("改名"));
}

TEST_F(TChangeAnkenForm, UnregisterAsksWithTheNameAndKeepsTheFolder)
{
    Register(u"BYE"_qs, folder_.Path());
    Tavrel::SetSelAnken(u"BYE"_qs);
    ScriptedBoxes boxes;
    ManageForm->show();
    // With No the command ends after the question, and the project stays registered.
    boxes.Answer(vcl::IDNO);
    ManageForm->DeleteMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫案件[案件BYE]の登録を解除してもよろしいですか"));
    EXPECT_EQ(AnkenList.size(), 1u);

    // Two boxes follow each other, the question and then the report, and the answers are used in
    // that order.
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    ManageForm->DeleteMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫案件[案件BYE]の登録解除に成功しました。"));
    EXPECT_TRUE(AnkenList.empty());
    EXPECT_TRUE(QFileInfo(folder_.Path()).isDir());

    // The removal leaves nothing selected, so the single box is the request to select a project
    // and no question is asked.
    boxes.Answer(vcl::IDOK);
    ManageForm->DeleteMenu->trigger();
    EXPECT_EQ(boxes.Last().text, QStringLiteral("在庫案件を選択してください"));
}

} // namespace
