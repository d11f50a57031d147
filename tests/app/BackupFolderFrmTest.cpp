// The backup folder dialog, opened through the project window's button: the folder picker,
// the question for a missing folder, the write test, the folder checks and the saved setting.
#include "app/BackupFolderFrm.h"
#include "app/ManageFrm.h"
#include "model/BackupSettings.h"
#include "platform/shell/FolderPicker.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <vector>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;

// Named after the dialog it tests; inside this file it stands for the fixture.
class TBackupFolderForm : public testing_support::ProjectWindowFixture {
protected:
    // Presses the project window's button with `folder` typed and 設定 pressed; the boxes
    // are answered in turn. Returns the dialog's modal result.
    static int SetThroughTheDialog(const QString& folder)
    {
        int result = mrNone;
        ScriptedModal modal;
        modal.On<::TBackupFolderForm>([&](::TBackupFolderForm& form) {
            form.PrjPosEdit->SetText(folder);
            form.OkBtn->click();
            result = form.ModalResult();
        });
        ManageForm->BackupFolderBtn->click();
        EXPECT_EQ(modal.Shown(), std::vector<QString>{u"TBackupFolderForm"_s});
        return result;
    }

    static bool HoldsNothing(const QString& folder)
    {
        return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempFolder folder_;
};

TEST_F(TBackupFolderForm, TheButtonShowsTheSavedFolderAndOkSavesTheBrowsedOne)
{
    const QString saved = folder_.File(u"saved"_s);
    const QString chosen = folder_.File(u"chosen"_s);
    QDir().mkpath(saved);
    QDir().mkpath(chosen);
    Tavrel::SaveBackupDir(saved);

    std::vector<shell::FolderPickRequest> picks;
    std::optional<QString> answer = std::nullopt;
    ScopedSeam<shell::FolderPicker> picker{shell::SetFolderPicker, [&](const shell::FolderPickRequest& request) {
                                               picks.push_back(request);
                                               return answer;
                                           }};
    ScriptedBoxes boxes;
    int result = mrNone;
    ScriptedModal modal;
    modal.On<::TBackupFolderForm>([&](::TBackupFolderForm& form) {
        EXPECT_EQ(form.Caption(), u"バックアップフォルダ設定"_s);
        EXPECT_EQ(form.PrjPosEdit->Text(), saved);
        form.FLB_01->click(); // cancelled: the text stays
        EXPECT_EQ(form.PrjPosEdit->Text(), saved);
        answer = chosen;
        form.FLB_01->click();
        ASSERT_EQ(picks.size(), 2u);
        EXPECT_EQ(picks[1].title, u"ﾌｫﾙﾀﾞｰを選択してください"_s);
        EXPECT_EQ(picks[1].initialFolder, saved);
        EXPECT_EQ(form.PrjPosEdit->Text(), chosen);
        boxes.Answer(vcl::IDOK);
        form.OkBtn->click();
        result = form.ModalResult();
    });
    ManageForm->BackupFolderBtn->click();
    EXPECT_EQ(modal.Shown(), std::vector<QString>{u"TBackupFolderForm"_s});
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, u"在庫案件のバックアップフォルダの設定が完了しました。"_s);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Information);
    EXPECT_EQ(Tavrel::LoadBackupDir(), chosen);
    EXPECT_TRUE(HoldsNothing(chosen)) << "the write test leaves nothing behind";

    // Cancel keeps the saved folder whatever was typed.
    modal.On<::TBackupFolderForm>([&](::TBackupFolderForm& form) {
        form.PrjPosEdit->SetText(saved);
        form.CancelBtn->click();
        result = form.ModalResult();
    });
    ManageForm->BackupFolderBtn->click();
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Tavrel::LoadBackupDir(), chosen);
}

TEST_F(TBackupFolderForm, AMissingFolderIsMadeOnYesAndLeftUnsetOnNo)
{
    const QString before = folder_.File(u"before"_s);
    Tavrel::SaveBackupDir(before);
    const QString made = folder_.File(u"made"_s);
    const QString deep = folder_.File(u"no/such"_s);
    const QString ask = u"指定されたバックアップ先ディレクトリ[%1]が存在しません、作成しますか"_s;
    const struct {
        const char* name;
        QString folder;
        int answer;
        QString box; // the box after the question
        int result;
        QString saved;
    } cases[] = {
        {"no", made, vcl::IDNO, u"在庫案件データのバックアップは設定されませんでした。"_s, mrNone, before},
        {"yes, one level", made, vcl::IDYES, u"在庫案件のバックアップフォルダの設定が完了しました。"_s, mrOk, made},
        {"yes, two levels missing", deep, vcl::IDYES,
         u"ディレクトリ[%1]の作成に失敗しました。\n処理を中止します。"_s.arg(deep), mrNone, made},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBoxes boxes;
        boxes.Answer(c.answer).Answer(vcl::IDOK);
        EXPECT_EQ(SetThroughTheDialog(c.folder), c.result);
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[0].text, ask.arg(c.folder));
        EXPECT_EQ(boxes.Shown()[0].buttons, static_cast<unsigned>(vcl::MB_YESNO));
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(QFileInfo(c.folder).isDir(), c.answer == vcl::IDYES && c.result == mrOk);
        EXPECT_EQ(Tavrel::LoadBackupDir(), c.saved);
    }
}

TEST_F(TBackupFolderForm, EachRefusalKeepsTheDialogOpenAndSavesNothing)
{
    const QString before = folder_.File(u"before"_s);
    Tavrel::SaveBackupDir(before);
    // Nothing can be made in a folder without write permission; root may write anywhere
    // but not into /sys.
    QString unwritable = folder_.File(u"readonly"_s);
    QDir().mkpath(unwritable);
    QFile::setPermissions(unwritable, QFile::ReadOwner | QFile::ExeOwner);
    if (::geteuid() == 0)
        unwritable = u"/sys"_s;
    // A folder "@TEST" of the person's own is neither proof nor removed.
    const QString taken = folder_.File(u"taken"_s);
    QDir().mkpath(taken + u"/@TEST"_s);
    folder_.Write(u"taken/@TEST/keep.txt"_s, "mine");
    const QString program = QCoreApplication::applicationDirPath();
    const QString online = QDir::homePath() + u"/Dropbox/backup"_s;
    QDir().mkpath(online);

    const struct {
        const char* name;
        QString folder;
        QString box;
    } cases[] = {
        {"not writable", unwritable,
         u"在庫案件データのバックアップ先ディレクトリ[%1/@TEST]の作成テストに失敗しました。\nディレクトリ作成アクセスが許可されていません。"_s
             .arg(unwritable)},
        {"write-test folder taken", taken,
         u"在庫案件データのバックアップ先ディレクトリ[%1/@TEST]の作成テストに失敗しました。\n不正なパスが指定されています。"_s.arg(taken)},
        {"the program's folder", program,
         u"フォルダ[%1]は/usrなどのシステムフォルダです。\nバックアップフォルダを変更してください。\n処理を中止しました。"_s.arg(program)},
        {"online storage", online,
         u"フォルダ[%1]はオンラインストレージなどの対象フォルダです。\nバックアップフォルダを変更してください。\n処理を中止しました。"_s.arg(online)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        EXPECT_EQ(SetThroughTheDialog(c.folder), mrNone);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(Tavrel::LoadBackupDir(), before);
        EXPECT_FALSE(QFileInfo::exists(c.folder + u"/@TEST"_s) && c.folder != taken) << "the write test cleaned up";
    }
    EXPECT_EQ(folder_.Read(u"taken/@TEST/keep.txt"_s), QByteArray("mine"));
    QDir(QDir::homePath() + u"/Dropbox"_s).removeRecursively();
}

} // namespace

namespace {

// The branches of 設定 in their order: a relative text is refused before anything is made,
// a system folder only after the write test (which a user other than root fails first).
TEST_F(TBackupFolderForm, ARelativeTextAndASystemFolderAreRefusedInTheirTurn)
{
    const QString before = folder_.File(u"before"_s);
    Tavrel::SaveBackupDir(before);
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        QString folder;
        QString box;
    } cases[] = {
        {"relative", u"tv_backup"_s,
         u"在庫案件データのバックアップ先ディレクトリ[tv_backup/@TEST]の作成テストに失敗しました。\n不正なパスが指定されています。"_s},
        {"/usr", u"/usr"_s,
         root ? u"フォルダ[/usr]は/usrなどのシステムフォルダです。\nバックアップフォルダを変更してください。\n処理を中止しました。"_s
              : u"在庫案件データのバックアップ先ディレクトリ[/usr/@TEST]の作成テストに失敗しました。\nディレクトリ作成アクセスが許可されていません。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBoxes boxes;
        boxes.Answer(vcl::IDOK);
        EXPECT_EQ(SetThroughTheDialog(c.folder), mrNone);
        ASSERT_EQ(boxes.Shown().size(), 1u) << "no question about making it";
        EXPECT_EQ(boxes.Last().text, c.box);
        EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
        EXPECT_EQ(Tavrel::LoadBackupDir(), before);
    }
    EXPECT_FALSE(QFileInfo::exists(u"/usr/@TEST"_s));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(u"tv_backup"_s)));
}

} // namespace
