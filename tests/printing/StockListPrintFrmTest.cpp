#include "tests/printing/StockListPrintFixture.h"

#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/StockData.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/FilePicker.h"
#include "printing/StockListPrintFrm.h"
#include "platform/vcl/WholeFile.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include "model/imaging/ImagePaths.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using registry::RegValue;
using testing_support::TempFolder;

namespace {

class StockListPrintForm_ : public testing_support::StockListPrintFixture {
protected:
    QString ProjectKey() const { return QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + Symbol(); }
    void Store(const QString& name, const QString& text) const
    {
        registry::CurrentStore().WriteValue(ProjectKey(), name, RegValue::String(text));
    }
    void StoreColumn(const QString& field, const QString& text) const
    {
        registry::CurrentStore().WriteValue(ProjectKey() + u"\\SPRINTITEMS"_s, field, RegValue::String(text));
    }
    std::optional<RegValue> StoredColumn(const QString& field) const
    {
        return registry::CurrentStore().ReadValue(ProjectKey() + u"\\SPRINTITEMS"_s, field);
    }
    // Opens the dialog from the main window's menu and runs the script on it.
    void OpenDialog(std::function<void(TStockListPrintForm&)> script)
    {
        modal_.On<TStockListPrintForm>(std::move(script));
        MainForm->StockListPrintMenu->trigger();
    }
    static int RowOfField(TStockListPrintForm& f, const QString& name)
    {
        for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
            if (f.RowField(i)->GetFieldName() == name)
                return i;
        return -1;
    }
    // Clicks a row of the list at x within the row.
    static void ClickRow(TStockListPrintForm& f, int row, int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTreeWidgetItem* item = f.ReadDataLV->topLevelItem(row);
        f.ReadDataLV->scrollToItem(item);
        const QRect r = f.ReadDataLV->visualItemRect(item);
        QTest::mouseClick(f.ReadDataLV->viewport(), button, {}, QPoint(x, r.center().y()));
    }
    // The words of a written PDF.
    static QStringList WordsOf(const QString& pdf)
    {
        QStringList words;
        for (const auto& word : testing_support::PdfWords(pdf))
            words << word.text;
        return words;
    }
    // The heading is among the words, and no text was cut to a mark.
    static void ExpectHeadingWhole(const QStringList& words, const QString& heading)
    {
        const QString all = words.join(u' ');
        EXPECT_TRUE(words.contains(heading)) << all.toStdString();
        EXPECT_FALSE(all.contains(u'…')) << all.toStdString();
    }
    TStockListQRListForm& Report() const { return *StockListQRListForm; }
    size_t ItemIndexOf(const QString& field) const
    {
        for (size_t i = 0; i < Report().PrintItems.size(); ++i)
            if (Report().PrintItems[i].FieldName == field)
                return i;
        return 0;
    }

    std::optional<QString> saveAs_;
    int saveAsks_ = 0;
    testing_support::ScopedSeam<shell::SaveFilePicker> savePicker_{shell::SetSaveFilePicker,
                                                                   [this](const shell::SaveFilePickRequest& r) {
                                                                       ++saveAsks_;
                                                                       EXPECT_EQ(r.filter, u"PDFファイル(*.pdf)|*.pdf"_s);
                                                                       return saveAs_;
                                                                   }};
};

} // namespace

TEST_F(StockListPrintForm_, DefaultsAndTheRefusalWithoutColumns)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    boxes_.Answer(vcl::IDOK);
    OpenDialog([&](TStockListPrintForm& f) {
        EXPECT_EQ(f.Caption(), u"在庫一覧印刷"_s);
        EXPECT_TRUE(f.AllDataRBtn->Checked());
        EXPECT_EQ(std::tuple(f.PaperSizeRGroup->ItemIndex(), f.PrintDirRGroup->ItemIndex(), f.GridWidthRGroup->ItemIndex(),
                             f.CenteringRGroup->ItemIndex(), f.FolderNameRGroup->ItemIndex(), f.DayRGroup->ItemIndex(),
                             f.PageNumRGroup->ItemIndex()),
                  std::tuple(1, 1, 1, 0, 1, 1, 0));
        EXPECT_EQ(std::tuple(f.PhotoRowHeightEdit->Text(), f.RowHeightEdit->Text(), f.TitleRowHeightEdit->Text(),
                             f.FontsCBox->Text(), f.FontSizeCBox->Text()),
                  std::tuple(u"60"_s, u"20"_s, u"20"_s, u"ＭＳ ゴシック"_s, u"9"_s));
        ASSERT_EQ(f.ReadDataLV->topLevelItemCount(), 40);
        // A new project starts from the columns its list shows, so that it prints at once.
        int shown = 0;
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(f.RowChecked(i), f.RowField(i)->IsDisp) << i;
            shown += f.RowField(i)->IsDisp ? 1 : 0;
            EXPECT_EQ(f.ReadDataLV->topLevelItem(i)->text(1), QString::number(f.RowField(i)->Width));
        }
        EXPECT_GT(shown, 0);
        f.StockListPrintBtn->click();
        EXPECT_EQ(previews_, 1);
    });
    // Every column unticked: the print is refused.
    previews_ = 0;
    OpenDialog([&](TStockListPrintForm& f) {
        for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
            if (f.RowChecked(i))
                ClickRow(f, i, 5);
        f.PaperSizeRGroup->Buttons(0)->click();
        f.StockListPrintBtn->click();
        EXPECT_TRUE(f.StockListPrintBtn->isEnabled());
    });
    EXPECT_EQ(boxes_.Last().text, u"印刷対象の項目は１個以上必要です"_s);
    EXPECT_EQ(previews_, 0);
    // The refused print stores nothing: the paper stays the first print's.
    EXPECT_EQ(registry::CurrentStore().ReadValue(ProjectKey(), u"STOCKLIST_PAPERSIZE"_s), RegValue::DWord(1));
}

TEST_F(StockListPrintForm_, StoredChoicesAreShownAndAMissingFaceFallsBack)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    StoreColumn(u"品番"_s, u"1"_s);
    StoreColumn(u"商品名"_s, u"1,150"_s);
    Store(u"STOCKLIST_FONTNAME"_s, u"どこにもない書体"_s);
    Store(u"STOCKLIST_FONTSIZE"_s, u"40"_s);
    Store(u"STOCKLIST_GRIDWIDTHMODE"_s, u"7"_s);
    OpenDialog([&](TStockListPrintForm& f) {
        const int goods = RowOfField(f, u"品番"_s);
        EXPECT_TRUE(f.RowChecked(goods));
        EXPECT_EQ(f.ReadDataLV->topLevelItem(goods)->text(1), u"85"_s);
        EXPECT_EQ(f.ReadDataLV->topLevelItem(RowOfField(f, u"商品名"_s))->text(1), u"150"_s);
        EXPECT_EQ(f.FontsCBox->Text(), u"ＭＳ ゴシック"_s);
        EXPECT_EQ(f.FontSizeCBox->ItemIndex(), -1);
        EXPECT_EQ(f.GridWidthRGroup->ItemIndex(), 2);
        f.StockListPrintBtn->click();
    });
    EXPECT_EQ(previews_, 1);
    EXPECT_EQ(Report().StockQuickRep->Font.Height, -12); // 9 points
    EXPECT_EQ(Report().GridWidthMode, 2);
}

TEST_F(StockListPrintForm_, ChecksAndWidthsAreStoredAtOnce)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    StoreColumn(u"商品名"_s, u"0,150"_s); // a project with its choices stored: 品番 unticked
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    std::vector<QString> answers{u"1000"_s, u"0"_s, u"120"_s};
    modal_.On<TsetFolderNameForm>([&](TsetFolderNameForm& q) {
        q.FolderNameEdit->SetText(answers.front());
        answers.erase(answers.begin());
        q.ShipmentChangeBtn->click();
    });
    OpenDialog([&](TStockListPrintForm& f) {
        const int goods = RowOfField(f, u"品番"_s);
        // A click on the name selects the row and leaves its check.
        ClickRow(f, goods, 40);
        EXPECT_FALSE(f.RowChecked(goods));
        EXPECT_TRUE(f.ReadDataLV->topLevelItem(goods)->isSelected());
        EXPECT_FALSE(StoredColumn(u"品番"_s).has_value());
        ClickRow(f, goods, 5);
        EXPECT_TRUE(f.RowChecked(goods));
        EXPECT_EQ(StoredColumn(u"品番"_s), RegValue::String(u"1,85"_s));
        for (int i = 0; i < 3; ++i)
            f.EditBtn->click();
        EXPECT_EQ(f.ReadDataLV->topLevelItem(goods)->text(1), u"120"_s);
    });
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    for (const auto& box : boxes_.Shown())
        EXPECT_EQ(box.text, u"印刷幅の設定は１～９９９の範囲で設定してください。"_s);
    EXPECT_EQ(StoredColumn(u"品番"_s), RegValue::String(u"1,120"_s));
}

TEST_F(StockListPrintForm_, RowHeightsAreChecked)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    struct Case {
        QString text;
        bool refused;
    };
    const Case cases[] = {{u"4"_s, true}, {u"5"_s, false}, {u"999"_s, false}, {u""_s, true}};
    int expectedBoxes = 0;
    OpenDialog([&](TStockListPrintForm& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            if (c.refused) {
                boxes_.Answer(vcl::IDOK);
                ++expectedBoxes;
            }
            f.RowHeightEdit->setFocus();
            f.RowHeightEdit->SetText(c.text);
            f.TitleRowHeightEdit->setFocus();
            ASSERT_EQ(static_cast<int>(boxes_.Shown().size()), expectedBoxes);
            if (c.refused) {
                EXPECT_EQ(boxes_.Last().text, u"行の高さの設定は５～９９９の範囲で設定してください。"_s);
                EXPECT_TRUE(f.RowHeightEdit->hasFocus());
            }
        }
    });
}

TEST_F(StockListPrintForm_, PhotoColumnsTakeThePhotoRowHeight)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    OpenDialog([&](TStockListPrintForm& f) {
        struct Case {
            QString field;
            int height;
        };
        const Case cases[] = {{u"写真１"_s, 60}, {u"品番"_s, 20}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field.toStdString());
            for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
                if (f.RowChecked(i))
                    ClickRow(f, i, 5);
            ClickRow(f, RowOfField(f, c.field), 5);
            f.StockListPrintBtn->click();
            EXPECT_EQ(Report().DetailBand->Height, c.height);
        }
    });
    EXPECT_EQ(previews_, 2);
}

// A row height pasted in full-width digits is taken, not refused, and the printed rows have it.
// The half-width paste is the control.
TEST_F(StockListPrintForm_, ARowHeightPastedInFullWidthDigitsIsTheHeightPrinted)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    OpenDialog([&](TStockListPrintForm& f) {
        for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
            if (f.RowChecked(i))
                ClickRow(f, i, 5);
        ClickRow(f, RowOfField(f, u"品番"_s), 5);
        const struct {
            const char* name;
            QString pasted;
            int height;
        } cases[] = {{"half-width", u"30"_s, 30}, {"full-width", u"４０"_s, 40}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const size_t before = boxes_.Shown().size();
            QApplication::setActiveWindow(&f);
            f.RowHeightEdit->setFocus();
            f.RowHeightEdit->selectAll();
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(f.RowHeightEdit, Qt::Key_V, Qt::ControlModifier);
            f.TitleRowHeightEdit->setFocus(); // a refusal is a box nobody expects
            EXPECT_EQ(boxes_.Shown().size(), before);
            f.StockListPrintBtn->click();
            EXPECT_EQ(Report().DetailBand->Height, c.height);
        }
    });
    QApplication::clipboard()->clear();
}

TEST_F(StockListPrintForm_, B4IsRefusedOnPaperAndWrittenAsPdf)
{
    AddStock(u"A1"_s, u"商品説明"_s, u"'とても長い説明の一行目です\\r\\n二行目'"_s);
    ShowMainWindow();
    StoreColumn(u"品番"_s, u"1,100"_s);
    StoreColumn(u"商品説明"_s, u"1,60"_s);
    const TempFolder folder;
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    OpenDialog([&](TStockListPrintForm& f) {
        f.PaperSizeRGroup->Buttons(3)->click();
        f.StockListPrintBtn->click();
        EXPECT_EQ(previews_, 0);

        // A cancelled save writes nothing and leaves the report prepared once.
        saveAs_ = std::nullopt;
        f.StockListPDFBtn->click();
        EXPECT_EQ(saveAsks_, 1);
        EXPECT_EQ(Report().QRepPDF.Pages().size(), 1u);
        // Title and folder labels, two headings with frames, two cells with frames, the footer.
        EXPECT_EQ(Report().QRepPDF.Pages()[0].size(), 11u);
        EXPECT_FALSE(QFile::exists(folder.File(u"b4.pdf"_s)));

        // A file that cannot be written is reported with its name.
        saveAs_ = folder.File(u"none/b4.pdf"_s);
        f.StockListPDFBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"PDFファイル[%1]の保存に失敗しました。"_s.arg(*saveAs_));

        saveAs_ = folder.File(u"b4.pdf"_s);
        f.StockListPDFBtn->click();
        EXPECT_TRUE(f.StockListPDFBtn->isEnabled());

        // The next print runs with the PDF mode off: the description is split again.
        f.PaperSizeRGroup->Buttons(1)->click();
        f.StockListPrintBtn->click();
    });
    EXPECT_EQ(boxes_.Shown().front().text,
              u"現在B4サイズの通常印刷はサポート出来ません。\n代わりに「在庫一覧PDF出力」をお試し下さい。"_s);
    const auto sizes = testing_support::PdfPageSizes(folder.File(u"b4.pdf"_s));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 1031.81, 0.01);
    EXPECT_NEAR(sizes[0].height(), 728.504, 0.01);
    EXPECT_FALSE(Report().IsPDFMode);
    ASSERT_EQ(previews_, 1);
    const auto* memo = dynamic_cast<TQRMemo*>(Report().DetailItems[ItemIndexOf(u"商品説明"_s)]);
    ASSERT_NE(memo, nullptr);
    EXPECT_GT(memo->Lines.size(), 2);
}

TEST_F(StockListPrintForm_, APdfOntoAFullDiskNamesTheSystemsReason)
{
    AddStock(u"A1"_s);
    ShowMainWindow();
    testing_support::SmallDisk disk(u"1m"_s);
    SKIP_UNLESS_MOUNTED(disk);
    disk.Fill();
    saveAs_ = disk.File(u"list.pdf"_s);
    boxes_.Answer(vcl::IDOK);
    OpenDialog([&](TStockListPrintForm& f) { f.StockListPDFBtn->click(); });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"PDFファイル[%1]の保存に失敗しました。"_s.arg(*saveAs_));
    EXPECT_TRUE(boxes_.Last().details.contains(vcl::SystemErrorText(ENOSPC))) << boxes_.Last().details.toStdString();
    EXPECT_FALSE(QFile::exists(*saveAs_));
}

// The paper print used to show the pages prepared before they were counted.
TEST_F(StockListPrintForm_, EveryPaperPageCountsThePagesFromTheFirstPrint)
{
    for (int i = 1; i <= 40; ++i)
        AddStock(u"G%1"_s.arg(i, 2, 10, QChar(u'0')));
    ShowMainWindow();
    StoreColumn(u"品番"_s, u"1,100"_s);
    OpenDialog([&](TStockListPrintForm& f) { ExpectPagesCountedOnTwoPapers(f); });
}

// A figure wider than its cell was cut to one that reads as another ("1,234,5"): it is
// shrunk to its cell, and where even half its size does not fit, shown as "###".
TEST_F(StockListPrintForm_, FiguresArePrintedWholeOrAsAMark)
{
    AddStock(u"A1"_s, u"予定価格"_s, u"1234567890"_s);
    ShowMainWindow();
    StoreColumn(u"品番"_s, u"1,100"_s);
    const TempFolder folder;
    struct Case {
        const char* width;
        QString read;
    };
    const Case cases[] = {{"1,120", u"1,234,567,890"_s}, {"1,50", u"1,234,567,890"_s}, {"1,20", u"###"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        StoreColumn(u"予定価格"_s, QString::fromLatin1(c.width));
        saveAs_ = folder.File(u"figures.pdf"_s);
        OpenDialog([&](TStockListPrintForm& f) {
            f.GridWidthRGroup->Buttons(0)->click(); // the widths as set
            f.StockListPDFBtn->click();
        });
        QStringList words;
        for (const auto& word : testing_support::PdfWords(*saveAs_))
            words << word.text;
        EXPECT_TRUE(words.contains(c.read)) << words.join(u' ').toStdString();
    }
}

// The profit rate was printed as 35 where the list shows 35.0, and the 出庫数 heading, ticked
// at its default width, as 「出…」: the rate keeps the list's one decimal, the heading is whole.
TEST_F(StockListPrintForm_, TheProfitRateKeepsItsDecimalAndTheShippedCountHeadingIsWhole)
{
    AddStock(u"A1"_s, u"仕入個数"_s, u"5"_s);
    // A shipment of 3 with a profit of 35 on a transfer of 100: a rate of 35 percent.
    Exec(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別, 粗利, 振込金額) "
         u"VALUES ('A1', 'MS1', 3, '2026/06/01', '120000', 2, 35, 100)"_s);
    ShowMainWindow();
    ASSERT_FALSE(Stock.empty());
    ASSERT_EQ(Stock[0].GetItemDataFromID(dfProfitRatio), u"35.0"_s) << "as the list shows it";
    const TempFolder folder;
    saveAs_ = folder.File(u"list.pdf"_s);
    OpenDialog([&](TStockListPrintForm& f) {
        const int shipped = RowOfField(f, u"出庫数"_s);
        ASSERT_GE(shipped, 0);
        ASSERT_FALSE(f.RowChecked(shipped)) << "not printed unless ticked";
        ClickRow(f, shipped, 5);
        ASSERT_TRUE(f.RowChecked(shipped));
        f.StockListPDFBtn->click();
    });
    const QStringList words = WordsOf(*saveAs_);
    EXPECT_TRUE(words.contains(u"35.0"_s)) << words.join(u' ').toStdString();
    ExpectHeadingWhole(words, u"出庫数"_s);
}

// A project that sized a column of its list, or printed it, while the shipped count was 22 wide
// by default keeps that width, in which the ticked heading printed as 「出…」: the width is
// carried over to a new project's once, at the first reading, and prints whole. From then on
// the width is read as stored: a person who chooses 22 keeps it.
TEST_F(StockListPrintForm_, TheShippedCountsEarlierWidthIsCarriedOverOnceThenReadAsStored)
{
    AddStock(u"A1"_s);
    // The list's column settings as sizing a column stored them.
    Exec(u"INSERT INTO 表示設定 VALUES ('出庫数', '出庫数', 0, 17, 22)"_s);
    ASSERT_GT(Tavrel::ReadDSets(false), 0) << "as the project's loading reads them";
    ASSERT_EQ(DSets[dfShipmentCount].Width, 22);
    ShowMainWindow();
    const TempFolder folder;
    const auto print = [&](const QString& file, const QString& width, const std::function<void(TStockListPrintForm&)>& tick) {
        saveAs_ = folder.File(file);
        OpenDialog([&](TStockListPrintForm& f) {
            tick(f);
            ASSERT_TRUE(f.RowChecked(RowOfField(f, u"出庫数"_s)));
            EXPECT_EQ(f.ReadDataLV->topLevelItem(RowOfField(f, u"出庫数"_s))->text(1), width);
            // Another column of that width stays as it is.
            EXPECT_EQ(f.ReadDataLV->topLevelItem(RowOfField(f, u"棚卸"_s))->text(1), u"22"_s);
            f.StockListPDFBtn->click();
        });
    };
    {
        SCOPED_TRACE("ticked, at the width of the list's column settings");
        print(u"sized.pdf"_s, u"55"_s, [](TStockListPrintForm& f) { ClickRow(f, RowOfField(f, u"出庫数"_s), 5); });
        ExpectHeadingWhole(WordsOf(*saveAs_), u"出庫数"_s);
        EXPECT_EQ(DSets[dfShipmentCount].Width, 55) << "the list's column settings carried over too";
    }
    {
        SCOPED_TRACE("ticked and sized as an earlier version's print settings stored it");
        // A store of an earlier version: no note that the width was carried over.
        registry::CurrentStore().DeleteValue(ProjectKey(), u"STOCKLIST_SHIPMENTCOUNT_WIDTH_CARRIED"_s);
        StoreColumn(u"出庫数"_s, u"1,22"_s);
        print(u"printed.pdf"_s, u"55"_s, [](TStockListPrintForm&) {});
        ExpectHeadingWhole(WordsOf(*saveAs_), u"出庫数"_s);
    }
    {
        SCOPED_TRACE("22 chosen after the carry-over, and read again");
        StoreColumn(u"出庫数"_s, u"1,22"_s);
        print(u"chosen.pdf"_s, u"22"_s, [](TStockListPrintForm&) {});
        print(u"again.pdf"_s, u"22"_s, [](TStockListPrintForm&) {});
        EXPECT_EQ(StoredColumn(u"出庫数"_s), RegValue::String(u"1,22"_s));
    }
}

TEST_F(StockListPrintForm_, AnUnreadablePhotoEndsInTheExceptionBox)
{
    AddStock(u"A1"_s, u"写真１"_s, u"'000\\bad.jpg'"_s);
    ShowMainWindow();
    const QString folder = Tavrel::GetImageRootPath() + u"/000"_s;
    QDir().mkpath(folder);
    QFile bad(folder + u"/bad.jpg"_s);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    StoreColumn(u"写真１"_s, u"1,70"_s);
    boxes_.Answer(vcl::IDOK);
    OpenDialog([&](TStockListPrintForm& f) {
        f.StockListPrintBtn->click();
        EXPECT_TRUE(f.StockListPrintBtn->isEnabled());
        EXPECT_TRUE(f.ReadDataLV->isEnabled());
    });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_TRUE(boxes_.Last().text.contains(u"bad.jpg"_s)) << boxes_.Last().text.toStdString();
    EXPECT_EQ(previews_, 0);
}
