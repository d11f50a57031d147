// The export dialogs beyond their case folders: how the main window opens them, the search
// condition the shipment dialog puts back, a CSV that cannot be opened or written, and the
// goods master export of a grid the test fills (the goods master window hands its grid over
// through a link).
#include "tests/exchange/CaseFolders.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "movements/WarehousingFrm.h"
#include "model/Globals.h"
#include "model/imaging/ImagePaths.h"
#include "platform/vcl/StringList.h"
#include "tests/exchange/ExportProject.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

using exchange_cases::FileBytes;

class ExportForms : public testing_support::ExportProject {
};

TEST_F(ExportForms, TheMainWindowOpensBothDialogsOnlyWithAListShown)
{
    // The actions are named by member pointer and read from MainForm when triggered; name is the
    // part of the warning that differs between the two commands.
    const struct {
        QAction* TMainForm::*command;
        QString name;
        QString form;
    } commands[] = {{&TMainForm::OutputStockDataMenu, u"在庫データ外部出力"_s, u"TExportForm"_s},
                    {&TMainForm::OutputDelivDataMenu, u"出庫データ外部出力"_s, u"TDelivExportForm"_s}};
    // No stock has been added yet, so the list comes up empty and both commands have to refuse.
    ShowMainWindow();
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name.toStdString());
        const std::size_t before = boxes_.Shown().size();
        boxes_.Answer(vcl::IDOK);
        (MainForm->*c.command)->trigger();
        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        EXPECT_TRUE(boxes_.Last().text.startsWith(u"現在、在庫情報が一件も表示されてないため、"_s + c.name));
        EXPECT_TRUE(modal_.Shown().empty());
    }
    // The refusals have left two boxes; the count is kept so that the end of the test can show
    // that no further one came.
    const std::size_t warned = boxes_.Shown().size();
    AddStock(u"L-1"_s);
    // The main window is already open when the row is added, so its list has to be read again.
    // Tests that add their stock before ShowMainWindow do without this call.
    MainForm->DispLatestInfo(false, false);
    modal_.Cancels<TExportForm>().Cancels<TDelivExportForm>();
    for (const auto& c : commands)
        (MainForm->*c.command)->trigger();
    EXPECT_EQ(modal_.Shown(), (std::vector<QString>{u"TExportForm"_s, u"TDelivExportForm"_s}));
    EXPECT_EQ(boxes_.Shown().size(), warned);
}

TEST_F(ExportForms, TheShipmentDialogPutsBackTheSearchConditionWithOrWithoutAnExport)
{
    AddStock(u"Q-1"_s);
    AddShipment(u"Q-1"_s, 2);
    ShowMainWindow();
    // First the dialog is just cancelled, then it exports before closing; the condition has to
    // come back on both ways out.
    for (const bool exporting : {false, true}) {
        SCOPED_TRACE(exporting);
        Srchs.GoodsTurn = u"Q*"_s;
        Srchs.TradeName = u"名"_s;
        // A starting value that the check below rejects, so the test also fails when the dialog's
        // script does not run.
        QString inside = u"unset"_s;
        modal_.On<TDelivExportForm>([&](TDelivExportForm& form) {
            // The two fields are joined, so the result is empty only when both were cleared while
            // the dialog is open.
            inside = Srchs.GoodsTurn + Srchs.TradeName;
            if (exporting) {
                // Only the export raises a box, so only then is an answer prepared. The clipboard
                // button is used because it needs no file name.
                boxes_.Answer(vcl::IDOK);
                form.CopyOutBtn->click();
            }
            form.CancelBtn->click();
        });
        MainForm->OutputDelivDataMenu->trigger();
        EXPECT_EQ(inside, QString());
        EXPECT_EQ(Srchs.GoodsTurn, u"Q*"_s);
        EXPECT_EQ(Srchs.TradeName, u"名"_s);
    }
    // Srchs is global: a condition left in it would narrow the lists of the tests that follow.
    Srchs = ClsSrchCond();
}

TEST_F(ExportForms, ACsvThatCannotBeOpenedOrWrittenGivesAnErrorBoxAndKeepsTheEarlierFile)
{
    // The stored reference separates folder and file with a backslash; the file it names is put at
    // 000/w.png under the image root below.
    AddStock(u"W-1"_s, u"写真１"_s, u"'000\\w.png'"_s);
    ShowMainWindow();
    ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    QFile photo(Tavrel::GetImageRootPath() + u"/000/w.png"_s);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(QByteArray(4000, 'p'));
    photo.close();
    // The second case saves over this file, so its seven bytes show whether a failed write damages
    // what was there.
    const QString earlier = out_.Write(u"前.csv"_s, "earlier");
    // A file of the photo's name in the user's folder: no export that fails may touch it.
    const QString mine = out_.Write(u"w.png"_s, "mine");

    // One way for the CSV to fail: path is what the save dialog returns, box the beginning of the
    // message expected, and limitWrites says whether the file size limit is lowered around the
    // click.
    struct Case {
        const char* name;
        QString path;
        QString box;
        bool limitWrites;
    };
    // The first path lies in a folder that does not exist, so opening fails. The second can be
    // opened, and its failure has to come from the write.
    const Case cases[] = {
        {"no such folder", out_.File(u"無い/出力.csv"_s), u"CSVファイル["_s + out_.File(u"無い/出力.csv"_s) + u"]のオープンに失敗しました。"_s, false},
        {"device full", earlier, u"CSVファイル["_s + earlier + u"]の書き込みに失敗しました。"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveTo(c.path);
        const std::size_t before = boxes_.Shown().size();
        modal_.On<TExportForm>([&](TExportForm& form) {
            CheckOnly(*form.ReadDataLV, {u"品番"_s, u"写真１"_s});
            boxes_.Answer(vcl::IDOK);
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            // Passing the size limit raises SIGXFSZ, which by default ends the process. With the
            // signal ignored the write returns an error instead, and that is what the export has
            // to handle.
            const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
            if (c.limitWrites) {
                // Files grow no further than a few bytes: the write runs out of room.
                rlimit small = old;
                // Only the soft limit is lowered. The hard limit stays, so the process may raise
                // the soft one again afterwards without special rights.
                small.rlim_cur = 4;
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            }
            form.CSVOutBtn->click();
            // The limit holds for the whole process, so it is lifted right after the click, before
            // other code writes a file. The signal's handling is put back second: the other way
            // round, a write in between could end the test run.
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
            std::signal(SIGXFSZ, oldSignal);
            form.CancelBtn->click();
        });
        MainForm->OutputStockDataMenu->trigger();
        ASSERT_EQ(boxes_.Shown().size(), before + 1);
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
        // Only the beginning is compared; what the message says after this sentence is left open.
        EXPECT_TRUE(boxes_.Last().text.startsWith(c.box)) << boxes_.Last().text.toStdString();
    }
    EXPECT_EQ(FileBytes(earlier), QByteArray("earlier"));
    EXPECT_EQ(FileBytes(mine), QByteArray("mine"));
    // The open failure copied no photo.
    EXPECT_FALSE(QFile::exists(out_.File(u"無い"_s)));
}

// Writes a stored photo of the open project, its folder made.
void PutPhoto(const QString& ref, const QByteArray& bytes)
{
    // References come with a backslash, such as 003\g.png, and GetImageFullPath gives the path of
    // the file on disk. A failed ASSERT here leaves this helper, not the test that called it.
    const QString path = Tavrel::GetImageFullPath(ref);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile photo(path);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    // The file is closed when photo goes out of scope, so the bytes are on disk before the caller
    // starts an export.
    photo.write(bytes);
}

TEST_F(ExportForms, ACsvSavedAmongTheStoredPhotosLeavesThemAsTheyWere)
{
    // Both references end in w.png, so the two copies would claim one name beside the CSV.
    AddStock(u"W-1"_s, u"写真１"_s, u"'000\\w.png'"_s);
    AddStock(u"W-2"_s, u"写真１"_s, u"'001\\w.png'"_s);
    ShowMainWindow();
    // Different lengths and letters, so that one photo written over the other cannot go unnoticed.
    PutPhoto(u"000\\w.png"_s, QByteArray(4000, 'p'));
    PutPhoto(u"001\\w.png"_s, QByteArray(300, 'q'));
    // Saved in the first photo's own folder: that photo is its own copy, and the other one,
    // of the same name, may not overwrite it.
    const QString folder = Tavrel::GetImageRootPath() + u"/000"_s;
    SaveTo(folder + u"/出力.csv"_s);
    modal_.On<TExportForm>([&](TExportForm& form) {
        CheckOnly(*form.ReadDataLV, {u"品番"_s, u"写真１"_s});
        boxes_.Answer(vcl::IDOK);
        form.CSVOutBtn->click();
        form.CancelBtn->click();
    });
    MainForm->OutputStockDataMenu->trigger();
    ASSERT_EQ(boxes_.Shown().size(), 1U);
    EXPECT_EQ(boxes_.Last().text, u"在庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
    // The second row has to name the copy as it was really stored: W-1 keeps w.png, while W-2 says
    // w_2.png because the first name is taken.
    EXPECT_EQ(FileBytes(folder + u"/出力.csv"_s), QByteArray("\x95\x69\x94\xd4,\x8e\xca\x90\x5e\x82\x50\r\n"
                                                           "\"W-1\",\"w.png\"\r\n\"W-2\",\"w_2.png\"\r\n"));
    EXPECT_EQ(FileBytes(folder + u"/w.png"_s), QByteArray(4000, 'p'));
    EXPECT_EQ(FileBytes(folder + u"/w_2.png"_s), QByteArray(300, 'q'));
    EXPECT_EQ(FileBytes(Tavrel::GetImageFullPath(u"001\\w.png"_s)), QByteArray(300, 'q'));
}

// The photos are copied behind the wait: the windows paint and the timers run meanwhile.
TEST_F(ExportForms, PhotosAreCopiedWhileTheWindowsKeepRunning)
{
    // Forty photos of 20000 bytes each give the export enough copying for a timer to fire in
    // between.
    for (int i = 0; i < 40; ++i) {
        const QString ref = u"000\\p%1.png"_s.arg(i);
        AddStock(u"P-%1"_s.arg(i), u"写真１"_s, u"'%1'"_s.arg(ref));
    }
    ShowMainWindow();
    for (int i = 0; i < 40; ++i)
        PutPhoto(u"000\\p%1.png"_s.arg(i), QByteArray(20000, 'p'));
    // A folder of its own for the CSV and its forty copies, removed with the object at the end of
    // the test.
    testing_support::TempFolder out;
    SaveTo(out.File(u"出力.csv"_s));
    // Stays at -1 if the dialog's script does not run, which fails the check below just as a count
    // of 0 does.
    int ticks = -1;
    modal_.On<TExportForm>([&](TExportForm& form) {
        CheckOnly(*form.ReadDataLV, {u"品番"_s, u"写真１"_s});
        boxes_.Answer(vcl::IDOK);
        QTimer ticker;
        // A timer with interval 0 fires each time the event loop comes round. Copying that held up
        // the loop until it was done would leave the count at 0.
        ticker.setInterval(0);
        int counted = 0;
        QObject::connect(&ticker, &QTimer::timeout, &form, [&counted] { ++counted; });
        ticker.start();
        form.CSVOutBtn->click();
        // Read as soon as the click returns, so ticks from the closing of the dialog are not
        // counted in.
        ticks = counted;
        form.CancelBtn->click();
    });
    MainForm->OutputStockDataMenu->trigger();
    EXPECT_GT(ticks, 0) << "the timers ran during the export";
    ASSERT_EQ(boxes_.Shown().size(), 1U);
    EXPECT_EQ(boxes_.Last().text, u"在庫情報のCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(FileBytes(out.File(u"p%1.png"_s.arg(i))), QByteArray(20000, 'p')) << i;
}

TEST_F(ExportForms, TheColumnChoiceIsKeptByAnExportAndNotByACancelledSave)
{
    AddStock(u"C-1"_s);
    ShowMainWindow();
    // Reads the stored column choice back. The names are sorted because their order is not under
    // test, so the lists in kept have to be written in sorted order too.
    const auto saved = [] {
        TStringList names;
        EXPECT_TRUE(Tavrel::LoadExcelOutitems(&names));
        QStringList out;
        for (int i = 0; i < names.Count(); ++i)
            out << names.Strings(i);
        out.sort();
        return out;
    };
    // The steps build on one another: the cancelled save stores nothing, so the second step finds
    // 商品名 unchecked; that step stores it, and the third finds it checked. Reordering them changes
    // what is expected.
    const struct {
        const char* name;
        TButton* TExportBaseForm::*button;
        bool cancelSave;
        QStringList kept;
        bool nameCheckedAtShow;
    } steps[] = {
        {"a cancelled save", &TExportBaseForm::CSVOutBtn, true, {}, false},
        {"tab text", &TExportBaseForm::CopyOutBtn, false, {u"品番"_s, u"商品名"_s}, false},
        {"HTML table", &TExportBaseForm::HtmlOutBtn, false, {u"品番"_s, u"商品名"_s}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // The picker returns no path, as when the user cancels. It is in place for all three
        // steps, but the two clipboard buttons still have to complete and store the choice.
        testing_support::ScopedSeam<shell::SaveFilePicker> cancel(
            shell::SetSaveFilePicker, [](const shell::SaveFilePickRequest&) { return std::optional<QString>(); });
        QStringList checkedAtShow;
        modal_.On<TExportForm>([&](TExportForm& form) {
            // Noted before CheckOnly below changes the checks, since it is the state restored on
            // opening that matters.
            for (const ExportColumnEntry* entry : form.ReadDataLV->Checked())
                checkedAtShow << entry->Caption();
            CheckOnly(*form.ReadDataLV, {u"品番"_s, u"商品名"_s});
            if (!step.cancelSave)
                boxes_.Answer(vcl::IDOK);
            (form.*step.button)->click();
            form.CancelBtn->click();
        });
        MainForm->OutputStockDataMenu->trigger();
        // After the cancelled save this is an empty list: checking columns in the dialog is not
        // enough to store them.
        EXPECT_EQ(saved(), step.kept);
        // 品番 is always checked; the rest as saved.
        EXPECT_TRUE(checkedAtShow.contains(u"品番"_s));
        EXPECT_EQ(checkedAtShow.contains(u"商品名"_s), step.nameCheckedAtShow);
    }
}

// Exports a grid filled by the test, without the goods master window. The grid is an optional so
// that it can be made after the main window is shown and dropped before the base fixture is torn
// down.
class GoodsMasterExport : public testing_support::ExportProject {
protected:
    void SetUp() override
    {
        ExportProject::SetUp();
        ShowMainWindow();
        grid_.emplace();
    }
    void TearDown() override
    {
        // Has to come before the base TearDown, in the reverse order of SetUp.
        grid_.reset();
        ExportProject::TearDown();
    }

    void Fill(const std::vector<int>& ids, const std::vector<QStringList>& rows) { grid_->Fill(ids, rows); }

    testing_support::ExportOutputs Export()
    {
        testing_support::ExportOutputs out;
        // Runs within ShowModal below, so out is filled by the time that call returns. If the
        // dialog does not come up, out stays empty and the callers' comparisons fail.
        modal_.On<TGoodsMasterExportForm>([&](TGoodsMasterExportForm& form) { out = PressAll(form); });
        GoodsMasterExportForm->ShowModal();
        return out;
    }

    std::optional<testing_support::GoodsMasterGrid> grid_;
};

TEST_F(GoodsMasterExport, CellsFollowTheColumnTypeWhereverTheColumnStands)
{
    // Each id says which column stands at that place, and row gives the cells in the same order.
    // Ids 5, 6 and 7 give plain cells, the others text cells of class xSTR. In the second case
    // 1,250 stands at place 1 and is still plain, while 0012 stands last and is still text.
    const struct {
        const char* name;
        std::vector<int> ids;
        QStringList row;
        QStringList cells;
    } cases[] = {
        {"default order", {0, 1, 2, 3, 4, 5, 6, 7}, {u"0012"_s, u"名"_s, u"説明"_s, u"u"_s, u"備"_s, u"1,250"_s, u"8"_s, u"9"_s},
         {u"<td class=xSTR>0012</td>"_s, u"<td class=xSTR>名</td>"_s, u"<td class=xSTR>説明</td>"_s,
          u"<td class=xSTR>u</td>"_s, u"<td class=xSTR>備</td>"_s, u"<td>1,250</td>"_s, u"<td>8</td>"_s, u"<td>9</td>"_s}},
        {"商品ID moved behind the prices", {1, 5, 7, 0}, {u"名"_s, u"1,250"_s, u"9"_s, u"0012"_s},
         {u"<td class=xSTR>名</td>"_s, u"<td>1,250</td>"_s, u"<td>9</td>"_s, u"<td class=xSTR>0012</td>"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.ids, {c.row});
        const testing_support::ExportOutputs out = Export();
        QStringList cells;
        // Takes the lines that hold a whole cell: indented by four spaces before the opening tag
        // and not ending in an indented closing tag.
        for (const QString& line : out.Html.split(u"\r\n"_s))
            if (line.startsWith(u"    <td"_s) && !line.endsWith(u"    </td>"_s))
                cells << line.trimmed();
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(out.Tab.split(u"\r\n"_s).value(1), u'"' + c.row.join(u"\"\t\""_s) + u'"');
    }
}

TEST_F(GoodsMasterExport, PhotosKeepTheirReferenceAndGoUnderItsFolderBesideTheCsv)
{
    ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/003"_s));
    QFile photo(Tavrel::GetImageRootPath() + u"/003/g.png"_s);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(QByteArray(500, 'g'));
    photo.close();
    // Ids 16 and 17 are the photo columns. Just one of the four photo cells has a reference, so
    // the others show what an empty one gives: "" in the CSV and no file.
    Fill({0, 16, 17}, {{u"G-1"_s, u"003\\g.png"_s, QString()}, {u"G-2"_s, QString(), QString()}});
    const testing_support::ExportOutputs out = Export();
    const QByteArray expected = QByteArray("\x8f\xa4\x95\x69ID,\x8e\xca\x90\x5e\x82\x50,\x8e\xca\x90\x5e\x82\x51\r\n"
                                           "\"G-1\",\"003\\g.png\",\"\"\r\n\"G-2\",\"\",\"\"\r\n");
    EXPECT_EQ(out.Csv, expected) << out.Csv.toHex(' ').toStdString();
    EXPECT_EQ(FileBytes(out_.File(u"003/g.png"_s)), QByteArray(500, 'g'));
    // Names sorted by QDir, with nothing but the photo's folder and the CSV itself, so an empty
    // reference left no stray entry.
    EXPECT_EQ(QDir(out_.Path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{u"003"_s, u"出力.csv"_s}));
    // PressAll leaves one box for each output: the first is the CSV's and the last a clipboard
    // one.
    EXPECT_EQ(boxes_.Shown().front().text, u"商品マスタのCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
    EXPECT_EQ(boxes_.Shown().back().text, u"商品マスタ情報のクリップボードへの出力が完了しました。エクセルシート等に貼り付けてご使用下さい。"_s);
}

TEST_F(GoodsMasterExport, ACsvSavedInTheImageFolderLeavesItsPhotosAsTheyWere)
{
    PutPhoto(u"003\\g.png"_s, QByteArray(500, 'g'));
    // Saved in the image root, so 003/g.png beside the CSV is the stored photo itself. Copying it
    // onto itself must not empty it.
    SaveTo(Tavrel::GetImageRootPath() + u"/出力.csv"_s);
    Fill({0, 16}, {{u"G-1"_s, u"003\\g.png"_s}});
    const testing_support::ExportOutputs out = Export();
    EXPECT_EQ(out.Csv, QByteArray("\x8f\xa4\x95\x69ID,\x8e\xca\x90\x5e\x82\x50\r\n\"G-1\",\"003\\g.png\"\r\n"))
        << out.Csv.toHex(' ').toStdString();
    EXPECT_EQ(FileBytes(Tavrel::GetImageFullPath(u"003\\g.png"_s)), QByteArray(500, 'g'));
    EXPECT_EQ(boxes_.Shown().front().text, u"商品マスタのCSVファイルへの出力が完了しました。エクセル等で読込んで使用してください。"_s);
}

// The goods master export from the goods master window itself: it writes the rows the window
// shows, and none when the window shows none, whatever cells its hidden grid still holds.
class GoodsMasterWindowExport : public testing_support::ExportProject {
protected:
    void SetUp() override
    {
        ExportProject::SetUp();
        ShowMainWindow();
        PutPhoto(u"003\\g.png"_s, QByteArray(500, 'g'));
    }
    void TearDown() override
    {
        // InTheWindow leaves ManageMode at 1 on a global form; it goes back to 0 here so that a
        // later test does not start with it.
        WarehousingForm->ManageMode = 0;
        ExportProject::TearDown();
    }
    // Opens the goods master window from the main window's menu (its commands open while the
    // warehousing form shows a row), runs the script there, closes the window.
    void InTheWindow(const std::function<void(TGoodsMasterForm&)>& script)
    {
        modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm& form) {
            script(form);
            // A script may have closed the window itself, and then there is nothing left to
            // cancel.
            if (form.isVisible())
                form.CancelBtn->click();
        });
        WarehousingForm->ManageMode = 1;
        MainForm->GoodsMasterMenu->trigger();
    }
    static void Search(TGoodsMasterForm& form, const QString& id)
    {
        // Types the ID and presses Return as a user would, so the window's own key handling starts
        // the search. The beginning of an ID is enough: B finds B-1.
        form.GoodsIDEdit->Clear();
        form.GoodsIDEdit->setFocus();
        QTest::keyClicks(form.GoodsIDEdit, id);
        QTest::keyClick(form.GoodsIDEdit, Qt::Key_Return);
    }
    // The export dialog opened by the window's CSV出力 and its three outputs.
    testing_support::ExportOutputs ExportFrom(TGoodsMasterForm& form)
    {
        testing_support::ExportOutputs out;
        // This script runs nested in the one for the goods master window. The click returns once
        // the dialog has closed, so out is complete when it is handed back.
        modal_.On<TGoodsMasterExportForm>([&](TGoodsMasterExportForm& dialog) { out = PressAll(dialog); });
        form.CSVOutputBtn->click();
        return out;
    }
};

TEST_F(GoodsMasterWindowExport, WritesOnlyTheRowsTheWindowShows)
{
    // Ways in which the rows shown come to differ from the rows once loaded. The step in before
    // runs in the open window just ahead of the export, and ids lists what may still be written.
    const struct {
        const char* name;
        bool emptiedBetweenShowings; // the window showed both rows, then meets an empty master
        std::function<void(TGoodsMasterForm&)> before;
        QStringList ids; // of the rows written
    } cases[] = {
        {"every row deleted", false,
         [this](TGoodsMasterForm& form) {
             // The rectangle is left, top, right, bottom: rows 1 to 2 across the full width, which
             // are the two goods below the title row. The answer confirms the deletion.
             form.StockGrid->SetSelection({0, 1, form.StockGrid->ColCount() - 1, 2});
             boxes_.Answer(vcl::IDYES);
             form.DeleteBtn->click();
         },
         {}},
        {"a search that matches nothing", false, [](TGoodsMasterForm& form) { Search(form, u"Z"_s); }, {}},
        {"shown again on an empty master, as another project's", true, [](TGoodsMasterForm&) {}, {}},
        {"a search that matches one row", false, [](TGoodsMasterForm& form) { Search(form, u"B"_s); }, {u"B-1"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same two goods, both with the same photo, whatever the case
        // before deleted.
        Exec(u"DELETE FROM 商品マスタ"_s);
        for (const QString& id : {u"A-1"_s, u"B-1"_s})
            Exec(u"INSERT INTO 商品マスタ (商品ID, 商品名, 写真１) VALUES ('%1', '%1の名', '003\\g.png')"_s.arg(id));
        // The output of the case before is removed, or its photo would make the last check of this
        // case meaningless.
        QDir(out_.File(u"003"_s)).removeRecursively();
        QFile::remove(OutPath(u"出力.csv"_s));
        // The first showing loads both rows into the grid. The table is then emptied behind the
        // window, so the second showing has to notice that by itself.
        if (c.emptiedBetweenShowings) {
            InTheWindow([](TGoodsMasterForm& form) { EXPECT_FALSE(form.StockGrid->isHidden()); });
            Exec(u"DELETE FROM 商品マスタ"_s);
        }
        testing_support::ExportOutputs out;
        InTheWindow([&](TGoodsMasterForm& form) {
            // On opening, the grid is hidden just in the case whose table was emptied; after the
            // step in before it has to be hidden exactly when no row is to be written.
            EXPECT_EQ(form.StockGrid->isHidden(), c.emptiedBetweenShowings);
            c.before(form);
            EXPECT_EQ(form.StockGrid->isHidden(), c.ids.isEmpty());
            out = ExportFrom(form);
        });
        // The goods IDs of the lines after the header line (the CSV ends in a NUL byte).
        const auto idsOf = [](const QString& text) {
            QStringList ids;
            for (const QString& line : text.split(u"\r\n"_s).mid(1))
                if (line != u"\0"_s && !line.isEmpty())
                    ids << line.section(u'"', 1, 1);
            return ids;
        };
        // Latin-1 turns each byte into one character, so the Japanese bytes cannot upset the
        // decoding and the ASCII IDs come through unchanged.
        EXPECT_EQ(idsOf(QString::fromLatin1(out.Csv)), c.ids) << out.Csv.toStdString();
        EXPECT_EQ(idsOf(out.Tab), c.ids) << out.Tab.toStdString();
        // One table row for the titles and one for each of the goods, so an export without rows
        // still has 1.
        EXPECT_EQ(out.Html.count(u"<TR>"_s, Qt::CaseInsensitive), c.ids.size() + 1) << out.Html.toStdString();
        EXPECT_EQ(QFileInfo::exists(out_.File(u"003/g.png"_s)), !c.ids.isEmpty()) << "a photo only of a row written";
    }
}

} // namespace
