// Another copy of the program stores the record of a project this copy's project window
// lists: a backup writes the last backup time alone and a rename the name alone, onto what
// the other copy stored; of one value both changed, the later write wins.
#include "app/BackupAnkenFrm.h"
#include "app/ChangeAnkenFrm.h"
#include "app/ManageFrm.h"
#include "foundation/TextConversions.h"
#include "model/AnkenRecords.h"
#include "model/BackupAge.h"
#include "model/BackupSettings.h"
#include "model/Globals.h"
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

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

class AnkenRecordTwoCopies : public testing_support::ProjectWindowFixture {
protected:
    testing_support::TempFolder folder_;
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
    const QString backupTime = Tavrel::ChangeDoubleToString(Tavrel::DateTimeToSerial(Now()));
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddTemplateProject(folder_.File(u"projects"_s), c.symbol, u"本店"_s);
        Tavrel::SetSelAnken(c.symbol);
        ManageForm->show();
        ManageForm->DispAnkenList();
        for (const auto& [name, text] : others)
            testing_support::InAnotherCopysSettings(c.symbol, name, text);

        c.press();

        EXPECT_EQ(StoredRecordText(c.symbol, c.mine), c.mineStored) << "this copy's own change";
        for (const auto& [name, text] : others) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(StoredRecordText(c.symbol, name), name == c.mine ? c.mineStored : text);
        }
        EXPECT_EQ(StoredRecordText(c.symbol, u"DIR"_s), QDir(folder_.File(u"projects"_s)).filePath(c.symbol));
        ManageForm->hide();
    }
}

} // namespace
