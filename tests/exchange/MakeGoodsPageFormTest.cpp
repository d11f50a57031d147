// The product page maker pressed through its buttons on a project made from the template:
// pages from the case folders, the temporary folders, saving, copying and the list.
#include "exchange/MakeGoodsPageFrm.h"
#include "model/Globals.h"
#include "model/TavrelSettings.h"
#include "platform/shell/FilePicker.h"
#include "platform/shell/OpenUrl.h"
#include "platform/vcl/MessageBox.h"
#include "tests/exchange/CaseFolders.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::ScopedGlobal;
using testing_support::ScopedSeam;

namespace {

// The stock item of a case: "field=value" lines naming the record's members.
void SetField(ClsStockData& stock, const QString& name, const QString& value)
{
    // Maps a field name to a pointer to the member it fills. A pointer to member carries the
    // member's type, so text, sparse text and numbers each need a map of their own. The maps are
    // static and are built on the first call.
    static const std::map<QString, UnicodeString ClsStockData::*> texts{
        {u"商品ID"_s, &ClsStockData::商品ID}, {u"品番"_s, &ClsStockData::品番},
        {u"商品名"_s, &ClsStockData::商品名}, {u"保管場所"_s, &ClsStockData::保管場所},
        {u"担当者"_s, &ClsStockData::担当者}, {u"商品説明"_s, &ClsStockData::商品説明},
        {u"仕入日"_s, &ClsStockData::仕入日}, {u"初回仕入日"_s, &ClsStockData::初回仕入日}};
    static const std::map<QString, SparseText ClsStockData::*> sparseTexts{
        {u"URL"_s, &ClsStockData::URL},       {u"備考"_s, &ClsStockData::備考},
        {u"追加１"_s, &ClsStockData::追加１}, {u"追加２"_s, &ClsStockData::追加２},
        {u"写真１"_s, &ClsStockData::写真１}, {u"写真２"_s, &ClsStockData::写真２},
        {u"写真３"_s, &ClsStockData::写真３}};
    static const std::map<QString, nsDouble ClsStockData::*> numbers{
        {u"在庫数"_s, &ClsStockData::在庫数}, {u"仕入"_s, &ClsStockData::仕入},
        {u"仕入税"_s, &ClsStockData::仕入税}, {u"経費１"_s, &ClsStockData::経費１},
        {u"経費２"_s, &ClsStockData::経費２}, {u"原価"_s, &ClsStockData::原価},
        {u"在庫金額"_s, &ClsStockData::在庫金額}, {u"予定価格"_s, &ClsStockData::予定価格}};
    // The name is looked up in one map after another, and no name is in two of them, so the order
    // does not matter. For "品番" with "00-0001" the first map matches and stock.品番 is set. An
    // unknown name marks the test as failed but lets it run on.
    if (const auto t = texts.find(name); t != texts.end())
        stock.*(t->second) = value;
    else if (const auto t = sparseTexts.find(name); t != sparseTexts.end())
        stock.*(t->second) = value;
    else if (const auto n = numbers.find(name); n != numbers.end())
        stock.*(n->second) = value.toDouble();
    else
        ADD_FAILURE() << "unknown field " << name.toStdString();
}

// Entries of ours left in the temporary folder.
QStringList OurTemporaryEntries()
{
    // The system's temporary folder is shared, so an entry with this prefix counts whichever
    // process made it. Files and folders are both listed.
    return QDir(QDir::tempPath()).entryList({u"tvprohtml*"_s}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Opens a project made from the template, makes it the selected one and empties the template
// folder around each test, as that folder lies outside the project. The members are destroyed in
// reverse order, so the form goes before the item, the scripted boxes and the project it uses.
class MakeGoodsPageForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a project
        // that did not open.
        ASSERT_TRUE(project_.IsOpen());
        anken_.symbol = u"PAGE"_s;
        anken_.DIR = project_.Folder();
        QDir(templates_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(templates_));
    }
    void TearDown() override { QDir(templates_).removeRecursively(); }

    void WriteTemplate(const QString& name, const QByteArray& bytes) const
    {
        // The ASSERT leaves this helper but not the calling test. The file is closed when it goes
        // out of scope, so the bytes are on disk before a dialog reads them.
        QFile file(QDir(templates_).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Shows the dialog for the item with the template chosen, runs the script on it.
    void Show(const QString& templateName, const std::function<void(TMakeGoodsPageForm&)>& script)
    {
        // The dialog selects the template named here when it opens, so this has to be set before
        // ShowModal. The item is handed over as a pointer, so a test fills stock_ before calling
        // Show.
        RateInf.WEBPAGE_RECENTFILE = templateName;
        modal_.On<TMakeGoodsPageForm>(script);
        form_.StockInfo = &stock_;
        form_.ShowModal();
    }

    testing_support::TemplateProject project_;
    ClsAnkenData anken_;
    // This takes the address of anken_, which therefore has to be declared above it. The folder
    // and symbol are filled in later by SetUp.
    ScopedGlobal<ClsAnkenData*> selected_{SelectAnken, &anken_};
    ScopedGlobal<RateStru> rate_{RateInf};
    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
    QStringList opened_;
    // Records what would be opened instead of starting a browser, and returns true to report
    // success. Local files are stored as plain paths, so tests can compare them with folder names.
    ScopedSeam<shell::UrlOpener> opener_{shell::SetUrlOpener, [this](const QUrl& url) {
                                             opened_ << (url.isLocalFile() ? url.toLocalFile() : url.toString());
                                             return true;
                                         }};
    const QString templates_ = QDir(Tavrel::GetMyDocumentPath()).filePath(u"TavrelPRO/テンプレートHTML"_s);
    ClsStockData stock_;
    TMakeGoodsPageForm form_;
};

// Each case is a folder on disk with a template, an IMAGE tree, the item's fields in stock.txt and
// the expected files. A new case needs no change in this code as long as its name starts with
// "page-" and SetField knows its fields.
TEST_F(MakeGoodsPageForm, PreviewMakesEachCasePageWithItsPhotos)
{
    const QStringList cases = exchange_cases::CaseNames(u"page-"_s);
    // Without this the loop would run zero times and the test would pass having checked nothing.
    ASSERT_FALSE(cases.isEmpty());
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = exchange_cases::CaseFolder(name);
        // The template and photos of the case before are removed first, or they would mix with
        // those copied now.
        QDir(templates_).removeRecursively();
        exchange_cases::CopyTree(QDir(folder).filePath(u"template"_s), templates_);
        const QStringList templateNames = QDir(templates_).entryList(QDir::Files);
        // There has to be exactly one template, because the first name in the list is the one
        // shown.
        ASSERT_EQ(templateNames.size(), 1);
        QDir(project_.Folder() + u"/IMAGE"_s).removeRecursively();
        exchange_cases::CopyTree(QDir(folder).filePath(u"IMAGE"_s), project_.Folder() + u"/IMAGE"_s);
        // A fresh record, so a field that this case does not mention cannot keep its value from
        // the last one.
        stock_ = ClsStockData();
        for (const auto& [field, value] : exchange_cases::ReadFields(QDir(folder).filePath(u"stock.txt"_s)))
            SetField(stock_, field, value);
        opened_.clear();

        std::map<QString, QByteArray> made;
        Show(templateNames.front(), [&](TMakeGoodsPageForm& f) {
            f.PreviewBtn->click();
            // The files are read while the dialog is open, since the page folder is removed when
            // it closes.
            made = exchange_cases::FilesUnder(f.PageFolder());
        });
        const auto expected = exchange_cases::FilesUnder(QDir(folder).filePath(u"expected"_s));
        // The maps hold names and bytes, so a missing photo, an extra file or one changed byte all
        // fail here.
        EXPECT_EQ(made, expected);
        ASSERT_EQ(opened_.size(), 1);
        EXPECT_TRUE(opened_.front().endsWith(u"/tvprohtml.htm"_s));
        QFile charset(QDir(folder).filePath(u"charset.txt"_s));
        // The charset file is optional. Where a case has one, the expected page is also put
        // through iconv under that name, which checks the stored bytes themselves and not just
        // that the two pages agree.
        if (charset.open(QIODevice::ReadOnly)) {
            const QString name = QString::fromUtf8(charset.readAll()).trimmed();
            EXPECT_TRUE(exchange_cases::IconvAccepts(name, expected.at(u"tvprohtml.htm"_s))) << name.toStdString();
        }
        EXPECT_TRUE(boxes_.Shown().empty());
    }
}

// Files ending in .HTM or .html are listed, and b.txt is not. A remembered name that is not in the
// list selects nothing, and Preview then shows a box and opens no page.
TEST_F(MakeGoodsPageForm, ListsHtmlTemplatesAndSelectsTheOneUsedLast)
{
    WriteTemplate(u"a.HTM"_s, "<p>a</p>");
    WriteTemplate(u"b.txt"_s, "b");
    WriteTemplate(u"c.html"_s, "<p>c</p>");
    struct Case {
        QString recent;
        int selected;
    };
    // The expected index refers to the sorted names, a.HTM and c.html, so c.html is 1.
    for (const Case& c : {Case{u"c.html"_s, 1}, Case{u"b.txt"_s, -1}, Case{u""_s, -1}}) {
        SCOPED_TRACE(c.recent.toStdString());
        QStringList listed;
        int selected = -2;
        Show(c.recent, [&](TMakeGoodsPageForm& f) {
            for (int i = 0; i < f.TemplateListBox->ItemCount(); ++i)
                listed << f.TemplateListBox->Item(i);
            selected = f.TemplateListBox->ItemIndex();
            if (selected < 0) {
                // The answer is queued just before the click, since a box comes up only if nothing
                // is selected.
                boxes_.Answer(vcl::IDOK);
                f.PreviewBtn->click();
            }
        });
        listed.sort();
        EXPECT_EQ(listed, (QStringList{u"a.HTM"_s, u"c.html"_s}));
        // The selected index follows the list box's own order, which the test does not fix. It is
        // turned into a name and looked up in the sorted list: c.html gives 1 wherever the list
        // box shows it.
        EXPECT_EQ(selected < 0 ? -1 : listed.indexOf(form_.TemplateListBox->Item(selected)), c.selected);
        if (c.selected < 0) {
            EXPECT_EQ(boxes_.Last().text, u"テンプレートファイルが選択されていません。"_s);
            EXPECT_TRUE(opened_.isEmpty());
        }
    }
}

TEST_F(MakeGoodsPageForm, EachPageHasItsOwnFolderRemovedByTheNextAndAtClose)
{
    QDir(project_.Folder()).mkpath(u"IMAGE/000"_s);
    QFile photo(project_.Folder() + u"/IMAGE/000/p1.jpg"_s);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    // Closed by hand because the file object lives until the end of the test, and the bytes have
    // to be on disk before the dialog copies the photo.
    photo.close();
    // The item stores the photo's path below IMAGE with a backslash. It has to be found at
    // IMAGE/000/p1.jpg and placed next to the page as plain p1.jpg.
    stock_.写真１ = u"000\\p1.jpg"_s;
    WriteTemplate(u"t.htm"_s, "<img src=\"%%写真１%%\">");
    // Starting from none makes the same check at the end meaningful, as entries left from before
    // would fail it too.
    ASSERT_TRUE(OurTemporaryEntries().isEmpty());
    QString first;
    QString second;
    Show(u"t.htm"_s, [&](TMakeGoodsPageForm& f) {
        f.PreviewBtn->click();
        // The folder's name is kept now, because the next preview changes what PageFolder returns.
        first = f.PageFolder();
        EXPECT_TRUE(QFile::exists(first + u"/p1.jpg"_s));
        f.PreviewBtn->click();
        second = f.PageFolder();
    });
    EXPECT_NE(first, second);
    EXPECT_FALSE(QDir(first).exists());
    EXPECT_EQ(opened_.size(), 2);
    EXPECT_TRUE(OurTemporaryEntries().isEmpty()) << OurTemporaryEntries().join(u' ').toStdString();
    EXPECT_EQ(RateInf.WEBPAGE_RECENTFILE, u"t.htm"_s);
}

// Saving closes the dialog and remembers the folder. Cancelling or failing leaves the dialog open
// and the remembered folder as it was, and only the failure shows a box.
TEST_F(MakeGoodsPageForm, SaveWritesThePageAndPhotosOrKeepsTheFolderWhenRefused)
{
    QDir(project_.Folder()).mkpath(u"IMAGE/000"_s);
    QFile photo(project_.Folder() + u"/IMAGE/000/p2.jpg"_s);
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg2");
    photo.close();
    stock_.写真２ = u"000\\p2.jpg"_s;
    stock_.品番 = u"00-0001"_s;
    WriteTemplate(u"t.htm"_s, "%%品番%%<img src=\"%%写真２%%\">");
    testing_support::TempFolder target;
    struct Case {
        const char* name;
        QString chosen;  // empty: the picker is cancelled
        bool saved;
    };
    const Case cases[] = {
        {"saved", target.File(u"shop.htm"_s), true},
        {"cancelled", {}, false},
        {"refused", target.File(u"missing/shop.htm"_s), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is emptied and made again for each row, so files saved by the first cannot be
        // taken for those of a later one.
        QDir(target.Path()).removeRecursively();
        QDir().mkpath(target.Path());
        // Set again in each round, because a successful save replaces it.
        RateInf.WEBPAGE_SAVEFOLDER = u"/before"_s;
        QString askedIn;
        // Stands in for the file dialog: it notes the folder it was asked to start in and returns
        // the row's path, or nothing for a cancel.
        ScopedSeam<shell::SaveFilePicker> picker{shell::SetSaveFilePicker,
                                                 [&](const shell::SaveFilePickRequest& r) -> std::optional<QString> {
                                                     askedIn = r.initialFolder;
                                                     if (c.chosen.isEmpty())
                                                         return std::nullopt;
                                                     return c.chosen;
                                                 }};
        if (c.chosen.contains(u"missing"_s))
            boxes_.Answer(vcl::IDOK);
        bool stillOpen = false;
        Show(u"t.htm"_s, [&](TMakeGoodsPageForm& f) {
            f.SaveBtn->click();
            stillOpen = f.ModalResult() == mrNone;
        });
        EXPECT_EQ(askedIn, u"/before"_s);
        EXPECT_EQ(stillOpen, !c.saved);
        if (c.saved) {
            // The template's fields become 00-0001 and the photo's bare name, so the page finds
            // the photo beside it. The template has no line end, yet the saved page ends in CR LF.
            EXPECT_EQ(target.Read(u"shop.htm"_s), "00-0001<img src=\"p2.jpg\">\r\n");
            EXPECT_EQ(target.Read(u"p2.jpg"_s), "jpeg2");
            // What is remembered is the folder of the chosen file, without shop.htm.
            EXPECT_EQ(RateInf.WEBPAGE_SAVEFOLDER, target.Path());
        } else {
            EXPECT_EQ(RateInf.WEBPAGE_SAVEFOLDER, u"/before"_s);
        }
        if (c.chosen.contains(u"missing"_s)) {
            EXPECT_EQ(boxes_.Last().text, u"商品ページファイル[%1]の保存に失敗しました。"_s.arg(c.chosen));
        }
    }
    EXPECT_TRUE(OurTemporaryEntries().isEmpty());
}

TEST_F(MakeGoodsPageForm, CopyPutsThePageOnTheClipboardAndFolderButtonOpensTheTemplates)
{
    // The name holds markup, and the clipboard check below expects it unchanged, so text fields go
    // into the page without escaping.
    stock_.商品名 = u"<b>指輪</b>"_s;
    WriteTemplate(u"t.htm"_s, "<h1>%%商品名%%</h1>");
    int result = mrNone;
    Show(u"t.htm"_s, [&](TMakeGoodsPageForm& f) {
        // The folder button comes first because Copy ends the dialog.
        f.ShowTemplateFolderBtn->click();
        f.CopyBtn->click();
        result = f.ModalResult();
    });
    EXPECT_NE(result, mrNone);
    EXPECT_EQ(QApplication::clipboard()->text(), u"<h1><b>指輪</b></h1>\r\n"_s);
    // The template folder is the one thing opened, so copying opens no page.
    EXPECT_EQ(opened_, QStringList{templates_});
}

} // namespace
