// The restore dialog: which folders of the backup folder it lists and in what order, the
// restore of a backup as a new project with its settings, the failures, the hidden restore
// over a registered project, and the abnormal-end flag that opens the dialog at start.
#include "app/AddAnkenFrm.h"
#include "app/BackupRewriteFrm.h"
#include "app/ItemBackup.h"
#include "app/ManageFrm.h"
#include "app/RestoreFrm.h"
#include "foundation/TSDirectoryCL.h"
#include "foundation/dao/ProjectPassword.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/ErrorEnd.h"
#include "model/NewProjectFolder.h"
#include "model/RegistryKeys.h"
#include "model/TVRegIni.h"
#include "platform/dao/Connection.h"
#include "platform/dao/Statement.h"
#include "platform/registry/RegistryIniFile.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <sqlcipher/sqlite3.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;

// The project password in the narrow form that OpenConnection is given here, so that the tests can
// open project databases directly.
AnsiString Key() { return ToNarrowString(Tavrel::GetProjectDBPassword()); }

// Registry path of one project's section: the root and the symbol joined by a backslash. Subkeys
// such as SPRINTITEMS hang below it, so a test can plant a setting before a backup and look for it
// after the restore.
QString ItemsKey(const QString& symbol) { return QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + symbol; }

// Sets a folder's last-write time to `minutes` after a fixed moment.
void SetLastWrite(const QString& folder, int minutes)
{
    using namespace std::chrono;
    // One base for every entry: equal minutes must give equal times, however slowly the
    // entries are made.
    static const auto base = std::filesystem::file_time_type::clock::now() - hours(24 * 30);
    // The base lies 30 days back, so an entry given 40 minutes still gets a time in the past, well
    // clear of the moment it was made.
    std::filesystem::last_write_time(QFile::encodeName(folder).toStdString(), base + std::chrono::minutes(minutes));
}

// Fixture with an empty backup folder, a template for new projects and helpers that drive the
// dialogs. It bears the name of the dialog it tests, so inside this namespace the plain name means
// the fixture, and the dialog has to be written ::TRestoreForm.
class TRestoreForm : public testing_support::ProjectWindowFixture {
protected:
    void SetUp() override
    {
        // The base clears the settings, so the backup folder is saved after it; saved earlier, it
        // would be lost.
        ProjectWindowFixture::SetUp();
        backups_ = folder_.File(u"backups"_s);
        QDir().mkpath(backups_);
        Tavrel::SaveBackupDir(backups_);
    }

    // ABC made from the template, holding one row of its own and a print setting in a
    // subkey of its section, backed up as 15 March 09:30:00.
    QString BackUpABC()
    {
        const QString dir = AddTemplateProject(folder_.File(u"projects"_s), u"ABC"_s, u"本店"_s);
        {
            // The connection has a block of its own so that it is closed, with both statements
            // written, before ItemBackup copies the file.
            const dao::ConnectionPtr db = dao::OpenConnection(dir + u"/tvpro.mdb"_s, false, Key());
            dao::RunOwn(db.get(), "CREATE TABLE probe(x INTEGER)");
            dao::RunOwn(db.get(), "INSERT INTO probe VALUES(42)");
        }
        TRegistryIniFile section(ItemsKey(u"ABC"_s));
        section.WriteString(u"SPRINTITEMS", u"品番", u"1,85");
        // The project was registered without the window, whose list has to be filled again to show
        // it.
        ManageForm->DispAnkenList();
        // The folder's name carries the backup's data: 14 digits of date and time, an underscore,
        // then the symbol. 20260315093000_ABC reads back as ABC, 2026/03/15, 09:30:00.
        const QString target = backups_ + u"/20260315093000_ABC"_s;
        UnicodeString reason;
        EXPECT_TRUE(Tavrel::ItemBackup(u"ABC"_s, dir, target, &reason)) << reason.toStdString();
        return target;
    }

    // Opens the restore from the menu, selects the first backup and presses the hidden
    // button that restores over a registered project; `modal` answers that dialog.
    static void RewriteFirst(ScriptedModal& modal)
    {
        // The handler is set before the menu is triggered, because the trigger does not return
        // until the dialog has closed.
        modal.On<::TRestoreForm>([&](::TRestoreForm& form) {
            form.BackupListView->SetItemIndex(0);
            // Not offered to the person; pressed here as the program would.
            form.RewriteBtn->SetEnabled(true);
            form.RewriteBtn->click();
            // The restore dialog is closed here whatever came of the inner dialog, so that the
            // menu's trigger can return.
            form.CancelBtn->click();
        });
        ManageForm->RestoreMenu->trigger();
    }

    // Selects the row whose first column is the symbol. Without such a row the selection stays as
    // it was and nothing is reported, so a caller sees a wrong symbol just by the outcome.
    static void SelectProject(TBackupRewriteForm& form, const QString& symbol)
    {
        for (int row = 0; row < form.AnkenListView->topLevelItemCount(); ++row)
            if (form.AnkenListView->topLevelItem(row)->text(0) == symbol)
                form.AnkenListView->SetItemIndex(row);
    }

    // A child makes the project folder `dir` and is killed before it registers anything.
    static void MakeAndKill(const QString& dir)
    {
        // SIGKILL ends the child without running the destructor of `made`, so the folder stays as
        // a crash would leave it. When Make fails the child runs on to its normal end instead,
        // which the assertion on Wait takes for a failure.
        testing_support::ChildProcess child([&] {
            Tavrel::NewProjectFolder made(dir);
            if (made.Make())
                ::kill(::getpid(), SIGKILL);
        });
        // A fatal assertion leaves this helper but not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(child.Wait()) << "the child's make failed";
    }

    // Reads the marker number that tells whose rows a database holds: 42 was written into ABC
    // before its backup, 7 into the DEF of the failing restore. -1 means that the table gave no
    // row.
    static int ProbeOf(const QString& dir)
    {
        const dao::ConnectionPtr db = dao::OpenConnection(dir + u"/tvpro.mdb"_s, true, Key());
        // Declared after the connection, so that the statement is released before it.
        const dao::StatementPtr st = dao::PrepareSingle(db.get(), u"SELECT x FROM probe"_s);
        return sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : -1;
    }

    // The default sets a missing value apart from one stored empty. Tests compare with it to show
    // that a symbol has no registration.
    static UnicodeString ValueOf(const QString& symbol, const QString& name)
    {
        TVRegItems items;
        return items.ReadString(symbol, name, u"<none>");
    }

    // Opens the restore from the menu, selects the first backup and presses 新規案件にセット;
    // the create dialog is answered by `create`. The restore dialog's result.
    int RestoreFirst(ScriptedModal& modal, const std::function<void(TAddAnkenForm&)>& create)
    {
        // Checks what the create dialog offers before `create` changes it: the backup's own symbol
        // is filled in, and the name is left empty for the user to type.
        modal.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
            EXPECT_EQ(form.Caption(), u"在庫案件復帰"_s);
            EXPECT_EQ(form.SymbolEdit->Text(), u"ABC"_s);
            EXPECT_TRUE(form.NameEdit->Text().isEmpty());
            create(form);
        });
        return SetFirstAsNew(modal);
    }

    // Opens the restore from the menu, selects the first backup and presses 新規案件にセット,
    // whose create dialog `modal` answers; the dialog is cancelled when that did not close it.
    // The restore dialog's result.
    static int SetFirstAsNew(ScriptedModal& modal)
    {
        int result = mrNone;
        modal.On<::TRestoreForm>([&](::TRestoreForm& form) {
            EXPECT_FALSE(form.ReturnLbl->isVisible());
            form.BackupListView->SetItemIndex(0);
            // The click returns after the create dialog and the restore are over, so the result
            // read next is already the outcome.
            form.NewAnkenBtn->click();
            result = form.ModalResult();
            // mrNone means that the dialog is still open, as after a failed restore. Without this
            // cancel the trigger below would not return.
            if (result == mrNone)
                form.CancelBtn->click();
        });
        ManageForm->RestoreMenu->trigger();
        return result;
    }

    // The first backup restored as the new project XYZ "新" in `dir`; the boxes are the caller's.
    int RestoreFirstAsXYZ(const QString& dir)
    {
        ScriptedModal modal;
        return RestoreFirst(modal, [&](TAddAnkenForm& form) {
            form.SymbolEdit->SetText(u"XYZ"_s);
            form.NameEdit->SetText(u"新"_s);
            // The folder is typed last because entering a symbol changes the folder's text: in the
            // test with S01, "shop" becomes "shop/S01" once the symbol is set. Typed earlier,
            // `dir` could be altered.
            form.PrjPosEdit->SetText(dir);
            form.OkBtn->click();
        });
    }

    TempFolder folder_;
    QString backups_;
    // New projects are made from the tests' template folder for as long as the fixture lives.
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
};

TEST_F(TRestoreForm, ListsOnlyBackupFoldersNewestFirstByTheirLastWriteTimes)
{
    // The four well-formed folders sort by last-write time, newest first: NEW with 30, B and A
    // with 20 each, ABC with 10. The tie keeps the order of the full names, 20260201 before
    // 20260202. The malformed entries get 40, so one accepted by mistake would stand at the top of
    // the list.
    const struct {
        QString name;
        bool folder;
        int minutes; // last-write time
    } entries[] = {
        {u"20260315093000_ABC"_s, true, 10},
        {u"20260101000000_NEW"_s, true, 30}, // older by its name, newer on disk
        {u"20260201000000_B"_s, true, 20},
        {u"20260202000000_A"_s, true, 20}, // the same time as B: the names' order stays
        {u"2026031509300_ABC"_s, true, 40},   // 13 digits
        {u"20260315093000ABC"_s, true, 40},   // no underscore after the digits
        {u"2026031509300X_ABC"_s, true, 40},  // not all digits
        {u"20260315093000_FILE"_s, false, 40}, // a file
    };
    for (const auto& e : entries) {
        const QString path = backups_ + u'/' + e.name;
        if (e.folder)
            QDir().mkpath(path);
        else
            folder_.Write(u"backups/"_s + e.name, "x");
        // The time is set after the entry is made, since making it stamps the current time.
        SetLastWrite(path, e.minutes);
    }
    ScriptedModal modal;
    modal.On<::TRestoreForm>([](::TRestoreForm& form) {
        EXPECT_EQ(form.Caption(), u"在庫案件復帰"_s);
        ASSERT_EQ(form.BackupListView->topLevelItemCount(), 4);
        // Date and time come from the folder's name, not from the last-write time that gives the
        // order. NEW therefore shows the oldest date although it stands first.
        const QStringList expected[] = {{u"NEW"_s, u"2026/01/01"_s, u"00:00:00"_s},
                                        {u"B"_s, u"2026/02/01"_s, u"00:00:00"_s},
                                        {u"A"_s, u"2026/02/02"_s, u"00:00:00"_s},
                                        {u"ABC"_s, u"2026/03/15"_s, u"09:30:00"_s}};
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            const QTreeWidgetItem* item = form.BackupListView->topLevelItem(row);
            EXPECT_EQ((QStringList{item->text(0), item->text(1), item->text(2)}), expected[row]);
        }
        EXPECT_FALSE(form.RewriteBtn->isVisible());
        EXPECT_FALSE(form.RewriteBtn->isEnabled());
        // The button is pressed with no row selected. The boxes are scripted inside the handler
        // because this message is the one the test expects.
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        form.NewAnkenBtn->click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, u"復帰するバックアップデータを選択してください。"_s);
        form.CancelBtn->click();
    });
    ManageForm->RestoreMenu->trigger();
    // One dialog in the whole run: without a selection, the button does not go on to the create
    // dialog.
    EXPECT_EQ(modal.Shown(), std::vector<QString>{u"TRestoreForm"_s});
}

TEST_F(TRestoreForm, ABackupOfARegisteredProjectIsRestoredUnderANewSymbolWithItsSettings)
{
    const QString backup = BackUpABC();
    // A stale lock file of a copy that ended badly came along with the backup.
    folder_.Write(u"backups/20260315093000_ABC/tvpro.ldb"_s, "");
    // Quotes, a backslash, spaces and Japanese letters have to survive the escaping in item.dat
    // and the import into the registry. The folder below has quotes and a backslash as well.
    const QString name = u"支店 \"2\" \\ 東"_s;
    const QString dir = folder_.File(u"restored \\ \"q\"/XYZ"_s);

    // Answers are used up in the order the boxes appear. The first belongs to the press of OK with
    // ABC still in the symbol field; the other two come after the same dialog, still open, has
    // accepted XYZ.
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);  // the symbol is still registered
    boxes.Answer(vcl::IDYES); // restore?
    boxes.Answer(vcl::IDOK);  // done
    ScriptedModal modal;
    const int result = RestoreFirst(modal, [&](TAddAnkenForm& form) {
        form.NameEdit->SetText(name);
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrNone) << "ABC is registered";
        form.SymbolEdit->SetText(u"XYZ"_s);
        form.PrjPosEdit->SetText(dir);
        form.OkBtn->click();
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[1].text, u"[2026/03/15 09:30:00]にバックアップした、案件記号[ABC]を案件記号[XYZ]に復帰してよろしいですか。"_s);
    EXPECT_EQ(boxes.Shown()[2].text, u"復帰先在庫案件[XYZ]は復帰処理が完了しました。"_s);

    EXPECT_EQ(ProbeOf(dir), 42) << "the backup's rows";
    EXPECT_FALSE(QFileInfo::exists(dir + u"/tvpro.ldb"_s)) << "the stale lock file went";
    EXPECT_EQ(ValueOf(u"XYZ"_s, u"NAME"_s), name);
    EXPECT_EQ(ValueOf(u"XYZ"_s, u"DIR"_s), dir);
    // The print setting was stored below ABC's section. Finding it below XYZ shows that subkeys
    // are moved and imported too, not just the project's top section.
    TRegistryIniFile xyz(ItemsKey(u"XYZ"_s));
    EXPECT_EQ(xyz.ReadString(u"SPRINTITEMS", u"品番", u""), u"1,85"_s);
    EXPECT_EQ(ValueOf(u"ABC"_s, u"NAME"_s), u"本店"_s) << "ABC's own section stays";
    EXPECT_EQ(ValueOf(u"ABC"_s, u"DIR"_s), folder_.File(u"projects/ABC"_s));
    // The item.dat in the restored folder must name the new symbol as well. If it still held ABC's
    // keys, importing it would write over the project registered as ABC.
    const QString dat = testing_support::ReadUtf8Text(dir + u"/item.dat"_s);
    EXPECT_TRUE(dat.contains(u"\\Items\\XYZ\\SPRINTITEMS]"_s, Qt::CaseInsensitive)) << dat.toStdString();
    EXPECT_FALSE(dat.contains(u"\\Items\\ABC"_s, Qt::CaseInsensitive));
    // The restored project becomes the selected one, in the settings as well as in the window's
    // list.
    EXPECT_EQ(Tavrel::GetSelAnken(), u"XYZ"_s);
    const int row = RowOf(u"XYZ"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(ManageForm->StocksListView->ItemIndex(), row);
    EXPECT_EQ(ManageForm->StocksListView->topLevelItem(row)->text(2), u"2026/03/15"_s) << "backed up as the backup it came from";
    EXPECT_TRUE(QFileInfo::exists(backup + u"/item.dat"_s)) << "the backup itself is not changed";
}

TEST_F(TRestoreForm, TheSettingsFileMovesOnlyTheBackupsKeysAndDropsDeletions)
{
    TempFolder folder;
    // Each block of the input tests one rule. "abc" is the project's own section in another letter
    // case; PRINT\SUB is a subkey whose NAME and DIR are not the project's; ABCD merely begins
    // with the same letters; STANDARD lies outside the project's keys; the last block, with a
    // minus before the key, would delete a key on import.
    const QString file = folder.Write(u"item.dat"_s, R"(Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\SOFTWARE\Orvane\Tavrel\Items\abc]
"NAME"="old"
"DIR"="/old"
"KEEP"="1"

[HKEY_CURRENT_USER\SOFTWARE\Orvane\Tavrel\Items\ABC\PRINT\SUB]
"NAME"="sub name"
"DIR"="sub dir"

[HKEY_CURRENT_USER\SOFTWARE\Orvane\Tavrel\Items\ABCD]
"NAME"="other"

[HKEY_CURRENT_USER\SOFTWARE\Orvane\Tavrel\STANDARD]
"INI_ERROR_END"=dword:00000001

[-HKEY_CURRENT_USER\SOFTWARE\Orvane\Tavrel\Items\ABC\PRINT]
)"_ba);
    ASSERT_TRUE(Tavrel::RewriteItemDat(file, u"ABC"_s, u"XYZ"_s, u"new \"n\""_s, u"/new\\dir"_s));
    const QString text = testing_support::ReadUtf8Text(file);
    // The project's section and its subkey come through, moved to XYZ. NAME and DIR are replaced
    // in the top section alone, with a quote written as \" and a backslash as \\, while the subkey
    // keeps its own values. PRINT appears as an empty key ahead of PRINT\SUB, although the input
    // names it by itself just in the deletion.
    EXPECT_EQ(text, uR"(Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Orvane\Tavrel\Items\XYZ]
"NAME"="new \"n\""
"DIR"="/new\\dir"
"KEEP"="1"

[HKEY_CURRENT_USER\Software\Orvane\Tavrel\Items\XYZ\PRINT]

[HKEY_CURRENT_USER\Software\Orvane\Tavrel\Items\XYZ\PRINT\SUB]
"NAME"="sub name"
"DIR"="sub dir"

; end of settings
)"_s);
    // Without a new name (the restore over a registered project) NAME stays as backed up.
    folder.Write(u"item.dat"_s, "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Orvane\\Tavrel\\Items\\ABC]\n\"NAME\"=\"old\"\n\"DIR\"=\"/old\"\n");
    ASSERT_TRUE(Tavrel::RewriteItemDat(file, u"ABC"_s, u"DEF"_s, std::nullopt, u"/def"_s));
    EXPECT_TRUE(testing_support::ReadUtf8Text(file).contains(u"\"NAME\"=\"old\"\n\"DIR\"=\"/def\""_s));
    // Text without the settings format's header line is refused, which the caller learns from the
    // false result.
    folder.Write(u"item.dat"_s, "not settings");
    EXPECT_FALSE(Tavrel::RewriteItemDat(file, u"ABC"_s, u"DEF"_s, std::nullopt, u"/def"_s));
}

TEST_F(TRestoreForm, ABackupWithoutSettingsBringsTheFilesAlone)
{
    const QString backup = BackUpABC();
    // With item.dat gone there are no settings to import, so the name and folder have to come from
    // the create dialog.
    QFile::remove(backup + u"/item.dat"_s);
    const QString dir = folder_.File(u"restored/XYZ"_s);
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    const int result = RestoreFirstAsXYZ(dir);
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Last().text, u"復帰先在庫案件[XYZ]は復帰処理が完了しました。"_s);
    EXPECT_EQ(ProbeOf(dir), 42);
    EXPECT_EQ(ValueOf(u"XYZ"_s, u"NAME"_s), u"新"_s);
    // ABC's live section still holds its SPRINTITEMS subkey. An empty list here shows that the
    // restore did not fall back on that section either.
    TRegistryIniFile xyz(ItemsKey(u"XYZ"_s));
    QStringList sections;
    xyz.ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty()) << "no subkey of the backup's settings";
}

TEST_F(TRestoreForm, ADamagedBackupIsRefusedWithItsReasonAndNothingRegisteredOrLeft)
{
    const struct {
        const char* name;
        std::function<void(const QString& backup)> damage;
        QString reason; // a part of the reason behind the box's details
    } cases[] = {
        {"truncated database",
         [](const QString& backup) {
             // An SQLite file consists of whole pages of at least 512 bytes, so half the size plus
             // 100 bytes ends inside a page. A file of 40960 bytes, for example, shrinks to 20580.
             QFile db(backup + u"/tvpro.mdb"_s);
             ASSERT_TRUE(db.resize(db.size() / 2 + 100));
         },
         u"/tvpro.mdb]"_s},
        {"garbage database",
         [](const QString& backup) {
             // ReadWrite does not truncate, and the write covers the full length, so the size
             // stays right and just the content is wrong.
             QFile db(backup + u"/tvpro.mdb"_s);
             ASSERT_TRUE(db.open(QIODevice::ReadWrite));
             db.write(QByteArray(static_cast<int>(db.size()), 'g'));
         },
         u"を在庫案件のパスワードで開けません"_s},
        {"missing database", [](const QString& backup) { ASSERT_TRUE(QFile::remove(backup + u"/tvpro.mdb"_s)); },
         u"/tvpro.mdb]がありません"_s},
        {"database a folder",
         [](const QString& backup) {
             // The path still exists, but as a folder with something in it. A plain look whether
             // it exists would let it pass; the expected reason is the same as for a missing file.
             QFile::remove(backup + u"/tvpro.mdb"_s);
             QDir().mkpath(backup + u"/tvpro.mdb/inside"_s);
         },
         u"/tvpro.mdb]がありません"_s},
        {"no IMAGE folder", [](const QString& backup) { ASSERT_TRUE(QDir(backup + u"/IMAGE"_s).removeRecursively()); },
         u"/IMAGE]がありません"_s},
    };
    const QString backup = BackUpABC();
    const QString good = folder_.File(u"good"_s);
    // A sound copy is put aside, from which the loop rebuilds the backup for each case. Otherwise
    // the damage of one case would carry over into the next.
    ASSERT_TRUE(TSDirectoryCL().DirectoryCopy(backup, good));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(backup).removeRecursively();
        ASSERT_TRUE(TSDirectoryCL().DirectoryCopy(good, backup));
        c.damage(backup);
        // The same target is used in each case, so remains of one failed try would also get in the
        // way of the following one.
        const QString dir = folder_.File(u"restored/XYZ"_s);
        ScriptedBoxes boxes;
        // Yes to the question, then OK to the error: the refusal comes after the user agreed to
        // the restore, and no further box follows it.
        boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
        const int result = RestoreFirstAsXYZ(dir);
        EXPECT_EQ(result, mrNone) << "the dialog stays open";
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Last().text, u"バックアップデータが不完全か壊れているため、復帰先在庫案件[XYZ]への復帰を中止しました。"_s);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        // The box's text is the same for all the cases; the details are what name the cause.
        EXPECT_TRUE(boxes.Last().details.contains(c.reason)) << boxes.Last().details.toStdString();
        EXPECT_EQ(ValueOf(u"XYZ"_s, u"NAME"_s), u"<none>"_s) << "nothing registered";
        EXPECT_FALSE(QFileInfo::exists(dir)) << "nothing copied stays";
    }
}

TEST_F(TRestoreForm, ACopyOntoAFullDiskRegistersNothingAndRemovesWhatItCopied)
{
    testing_support::SmallDisk disk(u"1m"_s);
    // Where the small disk cannot be mounted, the macro skips the test.
    SKIP_UNLESS_MOUNTED(disk);
    const QString backup = BackUpABC();
    // A photo larger than the disk: the template fits, the backup's photos do not.
    QDir().mkpath(backup + u"/IMAGE/000"_s);
    // 2 * 1024 * 1024 is 2097152 bytes, about twice the whole disk, so this one file cannot fit
    // however little else is there.
    folder_.Write(u"backups/20260315093000_ABC/IMAGE/000/big.jpg"_s, QByteArray(2 * 1024 * 1024, 'p'));
    const QString dir = disk.File(u"XYZ"_s);
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    const int result = RestoreFirstAsXYZ(dir);
    EXPECT_EQ(result, mrNone) << "the dialog stays open";
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Last().text,
              u"復帰先在庫案件[XYZ]へのバックアップデータのコピーに失敗しました。残り容量や書き込み権限などをチェックしてください。"_s);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(ValueOf(u"XYZ"_s, u"NAME"_s), u"<none>"_s) << "nothing registered";
    // The registry does not lie on the full disk, so an import could succeed even though the copy
    // failed. None of the backup's settings may be found there.
    TRegistryIniFile xyz(ItemsKey(u"XYZ"_s));
    EXPECT_EQ(xyz.ReadString(u"SPRINTITEMS", u"品番", u"<none>"), u"<none>"_s) << "nothing imported";
    EXPECT_FALSE(QFileInfo::exists(dir)) << "nothing copied stays";
}

TEST_F(TRestoreForm, ARestoreCutOffBeforeItsRegistrationDoesNotBlockTheNextTry)
{
    BackUpABC();
    const QString dir = folder_.File(u"restored/XYZ"_s);
    // The folder and a file of the user's exist before the make, so whoever clears up later must
    // tell what the make added from what was there.
    QDir().mkpath(dir);
    folder_.Write(u"restored/XYZ/mine.txt"_s, "the user's");
    // A child made the folder and was killed before it registered anything.
    ASSERT_NO_FATAL_FAILURE(MakeAndKill(dir));
    ASSERT_TRUE(QFileInfo::exists(dir + u"/tvpro.mdb"_s));
    // The folder already has a database and looks like a project. Being known as unfinished is
    // what sets it apart and lets the next try use it.
    EXPECT_TRUE(Tavrel::IsUnfinishedProjectFolder(dir));
    EXPECT_EQ(ValueOf(u"XYZ"_s, u"NAME"_s), u"<none>"_s);

    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
    const int result = RestoreFirstAsXYZ(dir);
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Last().text, u"復帰先在庫案件[XYZ]は復帰処理が完了しました。"_s);
    EXPECT_EQ(ProbeOf(dir), 42);
    EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/mine.txt"_s), u"the user's"_s);
    // A completed restore must end this state, or a later start would clear the project away like
    // the folders in TheNextStartClearsWhatCutOffTriesLeft.
    EXPECT_FALSE(Tavrel::IsUnfinishedProjectFolder(dir));
    EXPECT_EQ(ValueOf(u"XYZ"_s, u"DIR"_s), dir);
}

TEST_F(TRestoreForm, ABackupIsRestoredNeitherInsideAnotherProjectsFolderNorAroundOne)
{
    // S01 made through the create dialog, which keeps its folder for the next use, and backed up.
    const QString shop = folder_.File(u"shop"_s);
    const QString s01 = shop + u"/S01"_s;
    {
        // This script answers just the creation of S01; its block ends before the restore sets up
        // a script of its own for the same dialog.
        ScriptedModal modal;
        modal.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
            form.PrjPosEdit->SetText(shop);
            form.SymbolEdit->SetText(u"S01"_s);
            form.NameEdit->SetText(u"一号店"_s);
            EXPECT_EQ(form.PrjPosEdit->Text(), s01);
            form.OkBtn->click();
        });
        ManageForm->AddMenu->trigger();
    }
    ASSERT_GE(RowOf(u"S01"_s), 0);
    ASSERT_TRUE(Tavrel::ItemBackup(u"S01"_s, s01, backups_ + u"/20260315093000_S01"_s));
    const QString restored = folder_.File(u"restored/R01"_s);

    // Restored as R01. The folder left from the dialog's last use is S01's own, which is no
    // base for a proposal; a folder inside it, typed, is refused, and so is one around it.
    ScriptedBoxes boxes;
    // One OK for each of the two refusals, then yes to the restore and OK to its completion. The
    // count of four below also shows that no other box came up.
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK).Answer(vcl::IDYES).Answer(vcl::IDOK);
    ScriptedModal modal;
    modal.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        form.NameEdit->SetText(u"復帰店"_s);
        form.SymbolEdit->SetText(u"R01"_s);
        EXPECT_FALSE(form.PrjPosEdit->Text().startsWith(s01)) << form.PrjPosEdit->Text().toStdString();
        form.PrjPosEdit->SetText(s01 + u"/R01"_s);
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrNone) << "inside S01's folder";
        form.PrjPosEdit->SetText(shop);
        form.OkBtn->click();
        EXPECT_EQ(form.ModalResult(), mrNone) << "around S01's folder";
        form.PrjPosEdit->SetText(restored);
        form.OkBtn->click();
    });
    EXPECT_EQ(SetFirstAsNew(modal), mrOk);
    ASSERT_EQ(boxes.Shown().size(), 4u);
    // Both messages name the typed folder, the registered project and that project's folder, so
    // the user can see which one stands in the way.
    EXPECT_EQ(boxes.Shown()[0].text, u"在庫案件データ格納ディレクトリ["_s + s01 + u"/R01]は、在庫案件[S01]のディレクトリ["_s + s01 +
                                         u"]の中にあります。\n他の在庫案件のディレクトリの外にあるディレクトリを指定してください。"_s);
    EXPECT_EQ(boxes.Shown()[0].icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Shown()[1].text, u"在庫案件データ格納ディレクトリ["_s + shop + u"]は、在庫案件[S01]のディレクトリ["_s + s01 +
                                         u"]を含んでいます。\n他の在庫案件のディレクトリを含まないディレクトリを指定してください。"_s);
    EXPECT_EQ(boxes.Last().text, u"復帰先在庫案件[R01]は復帰処理が完了しました。"_s);
    EXPECT_FALSE(QFileInfo::exists(s01 + u"/R01"_s)) << "nothing written into S01's folder";
    EXPECT_EQ(ValueOf(u"R01"_s, u"DIR"_s), restored);
    // CheckProjectData returns what is wrong with a project folder as text; an empty string is a
    // pass.
    EXPECT_EQ(Tavrel::CheckProjectData(restored), QString());
}

TEST_F(TRestoreForm, TheHiddenRestoreOverARegisteredProjectKeepsItsName)
{
    BackUpABC();
    // DEF gets a name different from ABC's, so that the NAME found after the restore tells which
    // of the two it came from.
    ClsAnkenData def;
    def.symbol = u"DEF"_s;
    def.NAME = u"別店"_s;
    def.DIR = folder_.File(u"projects/DEF"_s);
    ASSERT_TRUE(Tavrel::AddAnken(&def));
    ManageForm->DispAnkenList();

    ScriptedBoxes boxes;
    // OK to the message about the missing selection, yes to the restore, OK to its completion.
    boxes.Answer(vcl::IDOK).Answer(vcl::IDYES).Answer(vcl::IDOK);
    ScriptedModal modal;
    modal.On<TBackupRewriteForm>([&](TBackupRewriteForm& form) {
        EXPECT_EQ(form.Caption(), u"既存の案件に復帰"_s);
        ASSERT_EQ(form.AnkenListView->topLevelItemCount(), 2);
        ASSERT_GE(form.AnkenListView->ItemIndex(), 0);
        EXPECT_EQ(form.AnkenListView->topLevelItem(form.AnkenListView->ItemIndex())->text(0), u"ABC"_s) << "the backup's symbol preselected";
        // -1 takes back the preselection. With it left in place, the press would ask about a
        // restore over ABC instead of showing the message.
        form.AnkenListView->SetItemIndex(-1);
        form.RewriteBtn->click(); // none selected
        SelectProject(form, u"DEF"_s);
        form.RewriteBtn->click();
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    RewriteFirst(modal);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, u"復帰先在庫案件を選択してください"_s);
    EXPECT_EQ(boxes.Shown()[1].text, u"[2026/03/15 09:30:00]にバックアップした、案件記号[ABC]を案件記号[DEF]に復帰してよろしいですか。"_s);
    EXPECT_EQ(boxes.Shown()[2].text, u"復帰先在庫案件[DEF]は復帰処理が完了しました。"_s);
    EXPECT_EQ(ProbeOf(def.DIR), 42);
    // DEF now bears 本店, the name ABC had when it was backed up, and no longer 別店. DIR in contrast
    // is DEF's own, because the restored files lie there.
    EXPECT_EQ(ValueOf(u"DEF"_s, u"NAME"_s), u"本店"_s) << "the backup's NAME line stays";
    EXPECT_EQ(ValueOf(u"DEF"_s, u"DIR"_s), def.DIR);
    TRegistryIniFile defKey(ItemsKey(u"DEF"_s));
    EXPECT_EQ(defKey.ReadString(u"SPRINTITEMS", u"品番", u""), u"1,85"_s);
    // The list is filled again so that the date read from it reflects the settings after the
    // restore.
    ManageForm->DispAnkenList();
    const int row = RowOf(u"DEF"_s);
    ASSERT_GE(row, 0);
    EXPECT_EQ(ManageForm->StocksListView->topLevelItem(row)->text(2), u"2026/03/15"_s) << "backed up as the backup it came from";
}

TEST_F(TRestoreForm, AFailedRestoreOverARegisteredProjectLeavesItAsItWas)
{
    testing_support::SmallDisk disk(u"2m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    const QString backup = BackUpABC();
    const QString good = folder_.File(u"good"_s);
    ASSERT_TRUE(TSDirectoryCL().DirectoryCopy(backup, good));
    // DEF, on the small disk, holds a row of its own.
    ClsAnkenData def;
    def.symbol = u"DEF"_s;
    def.NAME = u"別店"_s;
    // The project lies on the small disk and the backup in the ordinary test folder, so the room
    // runs out where DEF is, while the backup can be made larger freely.
    def.DIR = disk.File(u"DEF"_s);
    ASSERT_TRUE(Tavrel::AddAnken(&def));
    {
        const dao::ConnectionPtr db = dao::OpenConnection(def.DIR + u"/tvpro.mdb"_s, false, Key());
        dao::RunOwn(db.get(), "CREATE TABLE probe(x INTEGER)");
        dao::RunOwn(db.get(), "INSERT INTO probe VALUES(7)");
    }
    ManageForm->DispAnkenList();
    // Each case expects its own box: lack of room is reported as a failed copy, a damaged database
    // as a failed check.
    const struct {
        const char* name;
        std::function<void(const QString& backup)> damage;
        const char16_t* box;
    } cases[] = {
        {"a database larger than the room left",
         [](const QString& backup) {
             // The blob of 3000000 bytes is larger than the whole disk of 2 MB. It is written
             // through a connection with the project's key, so the database stays sound and the
             // failure is one of room.
             const dao::ConnectionPtr db = dao::OpenConnection(backup + u"/tvpro.mdb"_s, false, Key());
             dao::RunOwn(db.get(), "CREATE TABLE big(b BLOB)");
             dao::RunOwn(db.get(), "INSERT INTO big VALUES(zeroblob(3000000))");
         },
         Tavrel::kRestoreCopyFailedBox},
        {"a truncated database",
         [](const QString& backup) {
             QFile db(backup + u"/tvpro.mdb"_s);
             ASSERT_TRUE(db.resize(db.size() / 2 + 100));
         },
         Tavrel::kRestoreCheckFailedBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(backup).removeRecursively();
        ASSERT_TRUE(TSDirectoryCL().DirectoryCopy(good, backup));
        c.damage(backup);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
        ScriptedModal modal;
        modal.On<TBackupRewriteForm>([&](TBackupRewriteForm& form) {
            SelectProject(form, u"DEF"_s);
            form.RewriteBtn->click();
            EXPECT_EQ(form.ModalResult(), mrNone) << "the dialog stays open";
            form.CancelBtn->click();
        });
        RewriteFirst(modal);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Last().text, vcl::Format(c.box, u"DEF"_s));
        // The old files must still be in place. The check and the marker 7 together show that they
        // were neither swapped for the backup's nor partly overwritten.
        EXPECT_EQ(Tavrel::CheckProjectData(def.DIR), QString()) << "the project opens and passes its check";
        EXPECT_EQ(ProbeOf(def.DIR), 7) << "with its own rows";
        EXPECT_EQ(ValueOf(u"DEF"_s, u"NAME"_s), u"別店"_s);
        TRegistryIniFile defKey(ItemsKey(u"DEF"_s));
        EXPECT_EQ(defKey.ReadString(u"SPRINTITEMS", u"品番", u"<none>"), u"<none>"_s) << "no settings brought";
        // These are the folders for the staged copy and for the project set aside. Left behind,
        // they would take up room and look like a cut-off swap at the next start.
        EXPECT_FALSE(QFileInfo::exists(Tavrel::StagedRestoreFolder(def.DIR)));
        EXPECT_FALSE(QFileInfo::exists(Tavrel::PreviousProjectFolder(def.DIR)));
    }
}

TEST_F(TRestoreForm, ARestoreCutOffDuringItsSwapIsPutRightAtTheNextStart)
{
    const QString dir = folder_.File(u"projects/DEF"_s);
    // The swap renames the project to .DEF.previous and then the staged copy to DEF. Stopped
    // between the two, there is no DEF and the previous one must come back; stopped after both,
    // DEF is the restored project and the previous one is surplus.
    const struct {
        const char* name;
        bool projectThere; // cut off after the second rename, else between the two
    } cases[] = {{"between the renames", false}, {"after them", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A DEF left by the case before is removed, so that whether the folder exists depends on
        // projectThere alone.
        QDir(dir).removeRecursively();
        // Plain text stands in each database file: the recovery gets by without opening them, and
        // the text shows which folder ended up as DEF.
        folder_.Write(u"projects/.DEF.restoring/tvpro.mdb"_s, "half a copy");
        folder_.Write(u"projects/.DEF.previous/tvpro.mdb"_s, "the project");
        if (c.projectThere)
            folder_.Write(u"projects/DEF/tvpro.mdb"_s, "the restored project");
        Tavrel::RecoverCutOffRestore(dir);
        EXPECT_EQ(testing_support::ReadUtf8Text(dir + u"/tvpro.mdb"_s), c.projectThere ? u"the restored project"_s : u"the project"_s);
        EXPECT_FALSE(QFileInfo::exists(Tavrel::StagedRestoreFolder(dir)));
        EXPECT_FALSE(QFileInfo::exists(Tavrel::PreviousProjectFolder(dir)));
    }
}

TEST_F(TRestoreForm, TheNextStartClearsWhatCutOffTriesLeft)
{
    BackUpABC();
    const QString abc = folder_.File(u"projects/ABC"_s);
    // A restore over ABC cut off while it staged its copy, a backup killed half-way, and a
    // project folder whose make was killed before anything was registered.
    folder_.Write(u"projects/.ABC.restoring/tvpro.mdb"_s, "half a copy");
    // The folder is named like a finished backup but with a leading dot and the ending .partial.
    // Its photo lies two folders down, so the removal has to go through subfolders.
    const QString partial = folder_.Write(u"backups/.20260316100000_ABC.partial/IMAGE/000/p.jpg"_s, "p");
    const QString dir = folder_.File(u"restored/XYZ"_s);
    folder_.Write(u"restored/XYZ/mine.txt"_s, "the user's");
    const QString empty = folder_.File(u"restored/NEW"_s);
    // Both are made by a child that is killed, but `dir` held the user's file beforehand while
    // `empty` did not exist. The clean-up has to keep the first folder and remove the second.
    for (const QString& made : {dir, empty}) {
        ASSERT_NO_FATAL_FAILURE(MakeAndKill(made));
        ASSERT_TRUE(Tavrel::IsUnfinishedProjectFolder(made));
    }

    ScriptedBoxes boxes; // no box: nothing of this is the user's to decide
    ManageForm->show();
    // The clean-up may still be at work when show returns. The loop gives it at most 200 turns of
    // 5 ms, about one second, and stops as soon as the photo's folder is gone.
    for (int i = 0; i < 200 && QFileInfo::exists(QFileInfo(partial).path()); ++i)
        Settle(5);
    ManageForm->hide();
    EXPECT_FALSE(QFileInfo::exists(folder_.File(u"backups/.20260316100000_ABC.partial"_s)));
    EXPECT_FALSE(QFileInfo::exists(Tavrel::StagedRestoreFolder(abc)));
    EXPECT_EQ(ProbeOf(abc), 42);
    // Hidden entries are listed too, so a leftover dot file of the make would fail the comparison.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{u"mine.txt"_s});
    EXPECT_FALSE(QFileInfo::exists(empty)) << "a folder the make created goes altogether";
    // The one entry is the finished backup from BackUpABC: clearing the partial one beside it must
    // not take it along.
    EXPECT_EQ(Tavrel::ListBackupEntries(backups_).size(), 1u);
}

TEST_F(TRestoreForm, TheAbnormalEndFlagOpensTheRealDialogWithTheBackups)
{
    // An empty folder is enough, because the list goes by the name and nothing is restored from it
    // here.
    QDir().mkpath(backups_ + u"/20260315093000_ABC"_s);
    // The flag is stored before the window is shown, since showing it is what brings up the
    // message and the dialog.
    Tavrel::SaveErrorEnd(true);
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    ScriptedModal modal;
    // -1 tells a dialog that never opened from one that opened with an empty list.
    int listed = -1;
    modal.On<::TRestoreForm>([&](::TRestoreForm& form) {
        listed = form.BackupListView->topLevelItemCount();
        form.CancelBtn->click();
    });
    ManageForm->show();
    // The dialog may come up from the event loop some time after show, so the loop allows it 100
    // turns of 5 ms, about half a second, and ends once a dialog was shown.
    for (int i = 0; i < 100 && modal.Shown().empty(); ++i)
        Settle(5);
    EXPECT_EQ(modal.Shown(), std::vector<QString>{u"TRestoreForm"_s});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"前回、Tavrelは異常終了しました。\n必要があれば次に表示される「在庫案件復帰」で過去のデータを復元して下さい。"_s);
    EXPECT_EQ(listed, 1);
    ManageForm->hide();
    Tavrel::SaveErrorEnd(false);
}

} // namespace
