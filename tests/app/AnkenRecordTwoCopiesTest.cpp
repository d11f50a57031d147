// Another copy of the program stores the record of a project this copy's project window
// lists: a backup writes the last backup time alone and a rename the name alone, onto what
// the other copy stored; of one value both changed, the later write wins.
#include "app/BackupAnkenFrm.h"
#include "app/AddAnkenFrm.h"
#include "app/ChangeAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/RefAnkenFrm.h"
#include "foundation/TextConversions.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "platform/registry/StoreLock.h"
#include "platform/registry/ValueChanges.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/AnotherCopySettings.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QAction>
#include <QDir>

#include <functional>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// Plays two copies of the program in one process. The window is this copy, with the list it has
// read; the other copy is a direct write to the settings file, which the window does not learn of
// until it reads again.
class AnkenRecordTwoCopies : public testing_support::ProjectWindowFixture {
protected:
    testing_support::TempFolder folder_;
    // Lets the create command make a project from the template folder during these tests.
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
};

QString StoredRecordText(const QString& symbol, const QString& name)
{
    const std::optional<registry::RegValue> value = testing_support::StoredSetting(symbol, name);
    return value ? value->text : u"<none>"_s;
}

TEST_F(AnkenRecordTwoCopies, ABackupOrARenameWritesItsOwnValueOntoWhatTheOtherCopyStored)
{
    const QString backups = folder_.File(u"backups"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    Tavrel::SaveBackupDir(backups);
    // Worked out before the backup is pressed, so it matches the stored text only while Now()
    // keeps giving the same moment.
    const QString backupTime = Tavrel::ChangeDoubleToString(Tavrel::DateTimeToSerial(Now()));
    // One command of this copy: press runs it to its end, mine names the value it may write, and
    // mineStored is the text expected there.
    struct Case {
        const char* name;
        QString symbol;
        std::function<void()> press;
        QString mine;
        QString mineStored;
    };
    const Case cases[] = {
        {"a backup, both copies changing the last backup time: the later write wins", u"BKA"_s,
         [] {
             // The boxes live only as long as this press. The one answer is for the report that
             // the backup is complete.
             ScriptedBoxes boxes;
             boxes.Answer(vcl::IDOK);
             ScriptedModal modal;
             modal.On<::TBackupAnkenForm>([](::TBackupAnkenForm& form) { form.OkBtn->click(); });
             ManageForm->BackupBtn->click();
             EXPECT_EQ(boxes.Last().text, u"在庫案件のバックアップが完了しました。"_s);
         },
         u"LAST_BKTIME"_s, backupTime},
        {"a rename, both copies changing the name: the later write wins", u"REN"_s,
         [] {
             ScriptedModal modal;
             modal.On<::TChangeAnkenForm>([](::TChangeAnkenForm& form) {
                 // By now the file already holds the other copy's name. Seeing the old one shows
                 // that the rename starts from outdated data, which is the situation under test.
                 EXPECT_EQ(form.NameEdit->Text(), u"本店"_s) << "the window shows what this copy read";
                 form.NameEdit->SetText(u"甲の本店"_s);
                 form.OkBtn->click();
             });
             ManageForm->ModifyMenu->trigger();
         },
         u"NAME"_s, u"甲の本店"_s},
    };
    // What the other copy stores while this copy's project window lists the project.
    const std::map<QString, QString> others{
        {u"NAME"_s, u"乙の本店"_s},
        {u"LAST_BKTIME"_s, Tavrel::ChangeDoubleToString(46100.5)},
        {u"SELECT_FOLDERSET"_s, u"OTHERSET"_s},
        {u"SELECT_GOODSTURN"_s, u"OTHER"_s},
    };
    // The order in each round matters: make and select the project, let the window read it, let
    // the other copy write, then press. If the other copy wrote before the list was read, nothing
    // would be out of date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddTemplateProject(folder_.File(u"projects"_s), c.symbol, u"本店"_s);
        Tavrel::SetSelAnken(c.symbol);
        ManageForm->show();
        // Makes this copy read the record now, while it still has the name 本店.
        ManageForm->DispAnkenList();
        for (const auto& [name, text] : others)
            testing_support::InAnotherCopysSettings(c.symbol, name, text);

        c.press();

        EXPECT_EQ(StoredRecordText(c.symbol, c.mine), c.mineStored) << "this copy's own change";
        for (const auto& [name, text] : others) {
            SCOPED_TRACE(name.toStdString());
            // For BKA the backup time is this copy's and the name stays 乙の本店. For REN the name is
            // 甲の本店 and the time stays at the other copy's 46100.5. The two selection values are
            // the other copy's in both.
            EXPECT_EQ(StoredRecordText(c.symbol, name), name == c.mine ? c.mineStored : text);
        }
        // Neither copy changed the folder, so it must still be the one the project was made in.
        EXPECT_EQ(StoredRecordText(c.symbol, u"DIR"_s), QDir(folder_.File(u"projects"_s)).filePath(c.symbol));
        ManageForm->hide();
    }
}

// Two copies register one symbol at once: whether it is free is decided on the settings file
// under its lock, so the later registration is refused and the project keeps the folder the
// first one gave it. The other copy registers in the moment this copy's registration waits for
// the lock, after the dialog's check. Alone, the registration is made.
TEST_F(AnkenRecordTwoCopies, OfTwoCopiesRegisteringOneSymbolAtOnceTheLaterIsRefused)
{
    const QString mine = AddTemplateProject(folder_.File(u"mine"_s), u"REG"_s, u"本店"_s);
    {
        // The project is unregistered again at once, which leaves a folder with valid data for the
        // register dialog to accept.
        std::vector<ClsAnkenData> list;
        ASSERT_TRUE(Tavrel::GetAnkenList(list));
        ASSERT_EQ(list.size(), 1u);
        ASSERT_TRUE(Tavrel::DeleteAnken(&list[0], false)); // a project folder, not registered
    }
    // Only a text in the other copy's record. It differs from mine, so the stored folder tells
    // which registration won.
    const QString theirs = folder_.File(u"theirs/REG"_s);
    const QString store = registry::CurrentStore().FilePath();
    ManageForm->show();
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another copy registers the symbol meanwhile" : "alone");
        ManageForm->DispAnkenList();
        // The lock as held by the other copy; empty means that nobody else holds it.
        std::optional<registry::StoreLock> held;
        // Called while a lock is being tried for. With the lock held, it plays the other copy's
        // turn: release, then store REG, all before this copy gets its lock.
        const ScopedSeam relay(registry::SetLockTryWatch, registry::LockTryWatch([&] {
                                   if (!held)
                                       return;
                                   // Released before the write, so the other store is not blocked
                                   // by it. A call of the watch during that write finds held empty
                                   // and returns.
                                   held.reset();
                                   registry::RegistryStore other(store);
                                   other.ReplaceKey(testing_support::ProjectSettingsKey(u"REG"_s),
                                                    {registry::TextValue(u"NAME"_s, u"乙の店"_s),
                                                     registry::TextValue(u"DIR"_s, theirs)});
                               }));
        // An answer is queued only when a refusal is expected. In the round alone any box fails
        // the test.
        ScriptedBoxes boxes;
        if (another)
            boxes.Answer(vcl::IDOK);
        ScriptedModal modal;
        modal.On<::TRefAnkenForm>([&](::TRefAnkenForm& form) {
            form.SymbolEdit->SetText(u"REG"_s);
            form.NameEdit->SetText(u"甲の店"_s);
            form.PrjPosEdit->SetText(mine);
            // The dialog's own check runs inside this click and finds REG free. The registration
            // is saved after the handler returns, so a lock taken next falls between the two.
            form.OkBtn->click();
            // From the dialog's check to the registration's save, another copy takes its turn.
            if (another)
                held.emplace(store + u".lock"_s, 10000);
        });
        ManageForm->RefMenu->trigger();
        // In the first round only the watch empties held, so this shows that the save really met
        // the lock.
        EXPECT_FALSE(held.has_value()) << "the registration waited for the lock";
        if (another) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Last().text, u"在庫案件の登録に失敗しました\n在庫案件記号[REG]は他のTavrelによって既に登録されています。"_s);
            // RowOf gives -1 for a symbol that is not listed.
            EXPECT_GE(RowOf(u"REG"_s), 0) << "the list shows the other copy's project";
            EXPECT_EQ(StoredRecordText(u"REG"_s, u"DIR"_s), theirs) << "the other copy's project keeps its folder";
            EXPECT_EQ(StoredRecordText(u"REG"_s, u"NAME"_s), u"乙の店"_s);
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_EQ(StoredRecordText(u"REG"_s, u"DIR"_s), mine);
            EXPECT_EQ(StoredRecordText(u"REG"_s, u"NAME"_s), u"甲の店"_s);
            EXPECT_GE(RowOf(u"REG"_s), 0);
        }
        // Removes whichever registration won, so the second round starts with REG free again.
        TVRegItems().EraseSection(u"REG"_s);
    }
    ManageForm->hide();
}

// 追加, 登録 and 変更 refused because another copy registered the symbol or unregistered the
// project while the dialog was open name that reason, and the list shows what is stored; alone,
// each succeeds without a box.
TEST_F(AnkenRecordTwoCopies, ARefusalForTheOtherCopysRegistrationNamesIt)
{
    // One unregistered folder serves both 登録 rows.
    const QString existing = AddTemplateProject(folder_.File(u"existing"_s), u"OLD"_s, u"旧店"_s);
    {
        // A project folder that is not registered, for 登録.
        std::vector<ClsAnkenData> list;
        ASSERT_TRUE(Tavrel::GetAnkenList(list));
        ASSERT_TRUE(Tavrel::DeleteAnken(&list[0], false));
    }
    struct Case {
        const char* name;
        QString symbol;
        bool another;
        QString box; // empty: none
        bool listed;
    };
    // Two values are enough for the symbol to count as registered. The folder /elsewhere is far
    // from the folders used here.
    const auto otherRegisters = [](const QString& symbol) {
        testing_support::InAnotherCopysSettings(symbol, u"NAME"_s, u"乙の店"_s);
        testing_support::InAnotherCopysSettings(symbol, u"DIR"_s, u"/elsewhere"_s);
    };
    const auto add = [this, otherRegisters](const QString& symbol, bool another) {
        ScriptedModal modal;
        // The other copy acts after OK is pressed. Before it, the dialog's own check would find
        // the symbol taken, and the refusal at saving would not be reached.
        modal.On<::TAddAnkenForm>([&](::TAddAnkenForm& form) {
            form.SymbolEdit->SetText(symbol);
            form.NameEdit->SetText(u"甲の店"_s);
            form.PrjPosEdit->SetText(folder_.File(u"new/"_s + symbol));
            form.OkBtn->click();
            if (another)
                otherRegisters(symbol);
        });
        ManageForm->AddMenu->trigger();
    };
    // The same order as for 追加, but on a folder that already holds a project.
    const auto ref = [existing, otherRegisters](const QString& symbol, bool another) {
        ScriptedModal modal;
        modal.On<::TRefAnkenForm>([&](::TRefAnkenForm& form) {
            form.SymbolEdit->SetText(symbol);
            form.NameEdit->SetText(u"甲の店"_s);
            form.PrjPosEdit->SetText(existing);
            form.OkBtn->click();
            if (another)
                otherRegisters(symbol);
        });
        ManageForm->RefMenu->trigger();
    };
    // Here the other copy deletes the whole record after OK, so the rename has nothing left to
    // change.
    const auto modify = [](const QString& symbol, bool another) {
        ScriptedModal modal;
        modal.On<::TChangeAnkenForm>([&](::TChangeAnkenForm& form) {
            form.NameEdit->SetText(u"甲の本店"_s);
            form.OkBtn->click();
            if (another)
                registry::RegistryStore(registry::CurrentStore().FilePath())
                    .DeleteKey(testing_support::ProjectSettingsKey(symbol));
        });
        ManageForm->ModifyMenu->trigger();
    };
    const Case cases[] = {
        {"追加, another copy registered the symbol", u"ADD1"_s, true, u"在庫案件の追加に失敗しました\n在庫案件記号[ADD1]は他のTavrelによって既に登録されています。"_s, true},
        {"追加 alone", u"ADD2"_s, false, {}, true},
        {"登録, another copy registered the symbol", u"REF1"_s, true, u"在庫案件の登録に失敗しました\n在庫案件記号[REF1]は他のTavrelによって既に登録されています。"_s, true},
        {"登録 alone", u"REF2"_s, false, {}, true},
        {"変更, another copy unregistered the project", u"MOD1"_s, true, u"在庫案件の変更に失敗しました\n在庫案件[本店]の登録は他のTavrelによって解除されています。"_s, false},
        {"変更 alone", u"MOD2"_s, false, {}, true},
    };
    ManageForm->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 変更 needs a project that is registered and selected before the window reads the list; the
        // other commands start without one.
        const bool modifies = c.symbol.startsWith(u"MOD"_s);
        if (modifies) {
            AddTemplateProject(folder_.File(u"mod"_s), c.symbol, u"本店"_s);
            Tavrel::SetSelAnken(c.symbol);
        }
        ManageForm->DispAnkenList();
        ScriptedBoxes boxes;
        if (!c.box.isEmpty())
            boxes.Answer(vcl::IDOK);
        if (c.symbol.startsWith(u"ADD"_s))
            add(c.symbol, c.another);
        else if (c.symbol.startsWith(u"REF"_s))
            ref(c.symbol, c.another);
        else
            modify(c.symbol, c.another);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.Shown().empty());
        } else {
            // Exactly one box: the reason is part of the failure message and not a second box.
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Last().text, c.box);
        }
        EXPECT_EQ(RowOf(c.symbol) >= 0, c.listed) << "the list shows what is stored";
        const QString name = !c.another ? (modifies ? u"甲の本店"_s : u"甲の店"_s)
                             : modifies   ? u"<none>"_s
                                          : u"乙の店"_s; // the other copy's project stays
        EXPECT_EQ(StoredRecordText(c.symbol, u"NAME"_s), name);
        // REF1 needs no such step: its record belongs to the other copy and points to /elsewhere,
        // so the folder is still free for REF2.
        if (c.symbol == u"REF2"_s)
            TVRegItems().EraseSection(c.symbol); // the folder is registered once per case
    }
    ManageForm->hide();
}

// Unregistering a project another copy unregistered since the list was shown says so, and
// the list loses the entry; alone, the unregistering succeeds as before.
TEST_F(AnkenRecordTwoCopies, UnregisteringAProjectAnotherCopyRemovedSaysSo)
{
    ManageForm->show();
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another copy unregistered it" : "alone");
        // Each round has a parent folder of its own, since the first round's project folder may
        // still be on disk when DEL is made again.
        AddTemplateProject(folder_.File(another ? u"one"_s : u"two"_s), u"DEL"_s, u"本店"_s);
        Tavrel::SetSelAnken(u"DEL"_s);
        ManageForm->DispAnkenList();
        // The entry must be in the list before the other copy removes it, or the command would
        // have nothing to act on.
        ASSERT_GE(RowOf(u"DEL"_s), 0);
        if (another)
            registry::RegistryStore(registry::CurrentStore().FilePath()).DeleteKey(testing_support::ProjectSettingsKey(u"DEL"_s));
        ScriptedBoxes boxes;
        // Both rounds ask first and report afterwards, so the question appears even when the
        // record is already gone.
        boxes.Answer(vcl::IDYES).Answer(vcl::IDOK);
        ManageForm->DeleteMenu->trigger();
        ASSERT_EQ(boxes.Shown().size(), 2u);
        // The name in the message comes from what this copy has read, since in the first round the
        // file no longer holds it.
        EXPECT_EQ(boxes.Last().text,
                  another ? u"在庫案件[本店]の登録は既に解除されています。"_s : u"在庫案件[本店]の登録解除に成功しました。"_s);
        // Both rounds end alike, with no row in the list and no folder value in the file; only the
        // report differs.
        EXPECT_EQ(RowOf(u"DEL"_s), -1);
        EXPECT_FALSE(testing_support::StoredSetting(u"DEL"_s, u"DIR"_s).has_value());
    }
    ManageForm->hide();
}

} // namespace
