// The item tag dialog and report, opened from the main window's menu: barcodes read back
// from the PDF and the preview by an independent decoder, the label layout, the copies per
// stock row, the dialog's settings and the refusals before a preparation.
#include "tests/printing/StockListPrintFixture.h"

#include "controls/BarImage.h"
#include "mainwindow/MainFrm.h"
#include "model/Globals.h"
#include "model/RegistryKeys.h"
#include "model/StockData.h"
#include "model/WarehousingHistory.h"
#include "model/printing/PrintSettings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/Exception.h"
#include "printing/CompanyInfoFrm.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/ItemDisplayQR.h"
#include "tests/controls/BarDecode.h"
#include "tests/support/PdfProbe.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using registry::RegValue;
using testing_support::TempFolder;

namespace {

constexpr int kDpi = 300;

using ZXing::BarcodeFormat;

// A goods number and what its tag's barcode reads back as, the check digit a symbology adds
// included; the human-readable line under the bars is that too.
struct TagCase {
    QString goods;
    BarcodeFormat format;
    std::string read;
};

class ItemDisplayPrint : public testing_support::StockListPrintFixture {
protected:
    QString ProjectKey() const { return QString::fromUtf16(INI_ITEMS_ROOT) + u'\\' + Symbol(); }
    void Store(const QString& name, const RegValue& value) const
    {
        registry::CurrentStore().WriteValue(ProjectKey(), name, value);
    }
    // A stock row whose list shows the count in stock: a warehousing of that count (none
    // for an unset count), as a warehousing leaves it.
    void AddCounted(const QString& goods, std::optional<double> count) const
    {
        AddStock(goods);
        if (!count)
            return;
        ClsWarehousingHistoryList list;
        ClsWarehousingHistory row;
        row.GoodsTurn = goods;
        row.Date = u"2026/01/01"_s;
        row.Time = u"090000"_s;
        row.WarehousingCount = *count;
        row.Kind = 0;
        ASSERT_TRUE(list.Add(&row, true));
        Exec(u"UPDATE 在庫データ SET 在庫数=%1 WHERE 品番='%2'"_s.arg(*count).arg(goods));
    }
    static typItemDisplayPrintSetting Stored()
    {
        typItemDisplayPrintSetting s;
        EXPECT_TRUE(Tavrel::ItemDisplayPrintItems(&s));
        return s;
    }
    void OpenDialog(std::function<void(TItemDisplayPrintForm&)> script)
    {
        modal_.On<TItemDisplayPrintForm>(std::move(script));
        MainForm->ItemDisplayMenu->trigger();
    }
    // The shop's name given as a person gives it: in 自社情報, from the main window's menu.
    void GiveShopsName(const QString& name)
    {
        modal_.On<TCompanyInfoForm>([name](TCompanyInfoForm& c) {
            c.CompanyNameEdit->SetText(name);
            c.ResistBtn->click();
        });
        MainForm->CompanyInfoMenu->trigger();
    }
    // Prints the selected rows as a PDF with the dialog's controls set by `set`.
    QString PrintSelection(int first, int last, const std::function<void(TItemDisplayPrintForm&)>& set,
                           const QString& name)
    {
        SelectRows(first, last);
        saveAs_ = folder_.File(name);
        OpenDialog([&](TItemDisplayPrintForm& f) {
            f.SelDataRBtn->SetChecked(true);
            set(f);
            f.StockListPDFBtn->click();
        });
        return *saveAs_;
    }
    // The barcode box of a label in millimetres on its page, with room for the bars that
    // stand out of it, inside the row frames.
    static QRectF BarBoxMm(const typItemDisplayPrintSetting& s, int row, int column)
    {
        const double u = (s.LabelHeight - 1.25) / 8;
        const double left = s.LeftMargin + column * (s.LabelWidth + s.LabelToLabelWidth);
        const double top = s.TopMargin + row * (s.LabelHeight + s.LabelToLabelHeight);
        return {left + 1.0, top + 0.5 + 5 * u + 0.15, s.LabelWidth - 3.0, 2 * u - 0.2};
    }
    static QImage Cut(const QImage& page, const QRectF& mm, double pixelsPerMm)
    {
        return page.copy(QRectF(mm.topLeft() * pixelsPerMm, mm.size() * pixelsPerMm).toRect());
    }
    // The report's first prepared page painted as the preview paints it, at the resolution.
    static QImage PreviewPage(int dpi)
    {
        const TQuickRep& rep = *ItemDisplayQRForm->ItemDisplayQuickRep;
        QImage page(static_cast<int>(210 / 25.4 * dpi), static_cast<int>(297 / 25.4 * dpi), QImage::Format_ARGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        rep.PaintPage(painter, 0, QRectF(QPointF(0, 0), QSizeF(page.size())));
        return page;
    }

    // Prints every stock row's tag as a PDF and through the preview with the dialog's
    // controls set by `set`, and checks each tag: the shop's name in its last row, and its
    // barcode readable from the frame as it is cut (its quiet zones inside the frame) with
    // its human-readable line under the bars. Rows are added in the cases' order.
    void PrintAndReadBack(const std::vector<TagCase>& cases, const std::function<void(TItemDisplayPrintForm&)>& set);

    TempFolder folder_;
    std::optional<QString> saveAs_;
    int saveAsks_ = 0;
    testing_support::ScopedSeam<shell::SaveFilePicker> savePicker_{shell::SetSaveFilePicker,
                                                                   [this](const shell::SaveFilePickRequest& r) {
                                                                       ++saveAsks_;
                                                                       EXPECT_EQ(r.filter, u"PDFファイル(*.pdf)|*.pdf"_s);
                                                                       return saveAs_;
                                                                   }};
};

struct ReadableCase {
    const char* name;
    int position; // in BarTypeCBox
    std::vector<ZXing::BarcodeFormat> formats;
    std::array<const char*, 2> goods;
    std::array<const char*, 2> ids;
    // What a reader gets when the symbology adds a check digit to the row's text.
    std::array<const char*, 2> goodsRead{};
    std::array<const char*, 2> idsRead{};
};

// The text of the first of the formats the decoder finds.
std::optional<std::string> DecodeAny(const QImage& picture, const std::vector<BarcodeFormat>& formats)
{
    for (const BarcodeFormat format : formats)
        if (std::optional<std::string> text = bar_testing::Decode(picture, format))
            return text;
    return std::nullopt;
}

const ReadableCase kReadable[] = {
    {"CODE-128", 0, {BarcodeFormat::Code128}, {"TV-128A", "TV-128B"}, {"1280001", "ITEM 2"}},
    {"CODE-39", 1, {BarcodeFormat::Code39}, {"C39-A1", "C39-B2"}, {"390001", "TAG 39"}},
    {"CODE-93", 2, {BarcodeFormat::Code93}, {"C93-X1", "C93-Y2"}, {"930001", "TAG-93"}},
    {"ITF", 5, {BarcodeFormat::ITF}, {"12345678", "87654321"}, {"13572468", "2468013579"}},
    {"JAN", 6, {BarcodeFormat::EAN13, BarcodeFormat::EAN8}, {"4901234567894", "49012347"}, {"9876543210982", "96385074"}},
    {"NW-7", 8, {BarcodeFormat::Codabar}, {"0123456789", "40156"}, {"112233", "987-654"}},
    {"UPC", 9, {BarcodeFormat::UPCA}, {"03600029145", "78901234567"}, {"12345678901", "04210000526"},
     {"036000291452", "789012345674"}, {"123456789012", "042100005264"}},
};

} // namespace

TEST_F(ItemDisplayPrint, EveryReadableTypeDecodesToItsRowsTextFromThePdfAndThePreview)
{
    for (const ReadableCase& c : kReadable)
        for (int i = 0; i < 2; ++i)
            AddStock(QString::fromUtf8(c.goods[static_cast<size_t>(i)]), u"商品ID"_s,
                     u"'%1'"_s.arg(QString::fromUtf8(c.ids[static_cast<size_t>(i)])));
    ShowMainWindow();
    const typItemDisplayPrintSetting sheet;
    for (const ReadableCase& c : kReadable) {
        const int first = RowOf(QString::fromUtf8(c.goods[0]));
        ASSERT_EQ(RowOf(QString::fromUtf8(c.goods[1])), first + 1);
        for (const bool fromId : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromId ? " from 商品ID" : " from 品番"));
            const auto& codes = fromId ? c.ids : c.goods;
            const auto& read = fromId ? c.idsRead : c.goodsRead;
            const QString pdf = PrintSelection(
                first, first + 1,
                [&](TItemDisplayPrintForm& f) {
                    f.BarTypeCBox->SetItemIndex(c.position);
                    (fromId ? f.GoodsIDRBtn : f.GoodsTurnRBtn)->SetChecked(true);
                },
                QString::fromUtf8(c.name).remove(u'-') + (fromId ? u"-id.pdf"_s : u"-goods.pdf"_s));
            const QImage page = testing_support::PdfPageImage(pdf, 0, kDpi);
            ASSERT_FALSE(page.isNull());
            const QImage preview = PreviewPage(kDpi);
            for (int label = 0; label < 2; ++label) {
                const QRectF box = BarBoxMm(sheet, label, 0);
                const size_t at = static_cast<size_t>(label);
                const std::optional<std::string> expected(read[at] ? read[at] : codes[at]);
                EXPECT_EQ(DecodeAny(Cut(page, box, kDpi / 25.4), c.formats), expected) << "PDF, label " << label;
                EXPECT_EQ(DecodeAny(Cut(preview, box, kDpi / 25.4), c.formats), expected)
                    << "preview, label " << label;
            }
        }
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

namespace {

// The widths of the dark and light runs across the middle of a picture, from the first dark
// pixel to the last.
std::vector<int> Runs(const QImage& picture)
{
    const int y = picture.height() / 2;
    std::vector<int> runs;
    int x = 0;
    const auto dark = [&](int at) { return qGray(picture.pixel(at, y)) < 128; };
    while (x < picture.width() && !dark(x))
        ++x;
    int last = picture.width() - 1;
    while (last > x && !dark(last))
        --last;
    while (x <= last) {
        const bool d = dark(x);
        int w = 0;
        while (x <= last && dark(x) == d) {
            ++w;
            ++x;
        }
        runs.push_back(w);
    }
    return runs;
}

} // namespace

TEST_F(ItemDisplayPrint, TypesNoDecoderReadsPrintTheBarcodeComponentsOwnBars)
{
    const struct {
        const char* name;
        int position;
        TBarTypes type;
        const char* code;
    } cases[] = {{"CTF", 3, cbarCTF, "1234567"}, {"IATA", 4, cbarIATA, "7654321"}, {"MATRIX", 7, cbarMATRIX, "2468024"}};
    for (const auto& c : cases)
        AddStock(QString::fromUtf8(c.code));
    ShowMainWindow();
    const typItemDisplayPrintSetting sheet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = RowOf(QString::fromUtf8(c.code));
        const QString pdf = PrintSelection(
            row, row, [&](TItemDisplayPrintForm& f) { f.BarTypeCBox->SetItemIndex(c.position); },
            QString::fromUtf8(c.name) + u".pdf"_s);
        const std::vector<int> printed = Runs(Cut(testing_support::PdfPageImage(pdf, 0, kDpi), BarBoxMm(sheet, 0, 0),
                                                  kDpi / 25.4));

        TBarImage own;
        own.SetBarEnabled(false);
        own.SetBarType(c.type);
        own.SetSymbolDisp(false);
        own.SetMatch(true);
        own.SetBarHeight(40);
        own.SetElementRatio(30);
        own.SetCode(QString::fromUtf8(c.code));
        own.SetBarEnabled(true);
        ASSERT_TRUE(own.BarDisped());
        const std::vector<int> drawn = Runs(own.Picture().BitmapView());
        ASSERT_EQ(printed.size(), drawn.size());
        const double scale = kDpi / 96.0; // one bitmap pixel is one report pixel, 1/96 inch
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_NEAR(printed[i] / scale, drawn[i], 0.75) << "run " << i;
    }
}

TEST_F(ItemDisplayPrint, LabelRowsFramesAndTheBarcodeBoxFollowTheLabelHeight)
{
    AddStock(u"L1"_s);
    ShowMainWindow();
    OpenDialog([&](TItemDisplayPrintForm& f) {
        f.LabelHeightEdit->SetText(u"45.25"_s);
        f.BarTypeCBox->SetItemIndex(0); // CODE-128, which shows this goods number
        f.StockListPrintBtn->click();
    });
    ASSERT_EQ(previews_, 1);
    const TQuickRep& rep = *ItemDisplayQRForm->ItemDisplayQuickRep;
    EXPECT_DOUBLE_EQ(rep.Page.RightMargin, 19.0);
    EXPECT_DOUBLE_EQ(rep.Page.BottomMargin, 297 - 22.5 - 6 * 45.25);
    ASSERT_EQ(previewed_.size(), 1u);
    std::vector<QRectF> shapes;
    QRectF bars;
    QRectF barText;
    for (const TQRPlacedItem& item : previewed_[0]) {
        const QRectF mm(item.rect.left() * 210.0 / rep.Width(), item.rect.top() * 297.0 / rep.Height(),
                        item.rect.width() * 210.0 / rep.Width(), item.rect.height() * 297.0 / rep.Height());
        if (item.kind == TQRPlacedItem::Shape)
            shapes.push_back(mm.translated(-19.0, -22.5));
        else if (item.kind == TQRPlacedItem::Image)
            bars = mm.translated(-19.0, -22.5);
        else if (item.kind == TQRPlacedItem::Label && item.text == u"L1"_s && item.alignment == taCenter)
            barText = mm.translated(-19.0, -22.5);
    }
    ASSERT_EQ(shapes.size(), 8u); // seven row frames and the caption column
    const struct {
        size_t shape;
        double top, height;
    } frames[] = {{0, 0.5, 5.6}, {1, 6.0, 5.6}, {5, 28.0, 11.1}, {6, 39.0, 5.6}, {7, 6.0, 22.0}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.shape);
        EXPECT_NEAR(shapes[f.shape].top(), f.top, 0.3);
        EXPECT_NEAR(shapes[f.shape].height(), f.height, 0.3);
        EXPECT_NEAR(shapes[f.shape].left(), 0.5, 0.3);
    }
    // The barcode's box, 10.0 mm high at 28.5 mm, holds the bars and their line under them.
    EXPECT_NEAR(bars.top(), 28.5, 0.3);
    EXPECT_NEAR(barText.top(), bars.bottom(), 0.01);
    EXPECT_NEAR(barText.bottom(), 28.5 + 10.0, 0.3);
    EXPECT_GT(bars.height(), 6.0);
}

TEST_F(ItemDisplayPrint, LabelsRunDownAColumnThenAcrossThenToTheNextPage)
{
    for (int i = 1; i <= 13; ++i)
        AddStock(u"P%1"_s.arg(i, 2, 10, QChar(u'0')), u"経費１, 備考"_s, i == 7 ? u"1234.5, ''"_s : u"NULL, ''"_s);
    ShowMainWindow();
    saveAs_ = folder_.File(u"labels.pdf"_s);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        f.Keihi1RBtn->SetChecked(true);
        f.BarTypeCBox->SetItemIndex(0); // CODE-128, which shows these goods numbers
        f.StockListPDFBtn->click();
    });
    const QString pdf = *saveAs_;
    ASSERT_EQ(testing_support::PdfPageSizes(pdf).size(), 2u);
    const QString first = testing_support::PdfPageText(pdf, 0);
    EXPECT_TRUE(first.contains(u"P12の名"_s));
    EXPECT_FALSE(first.contains(u"P13"_s));
    EXPECT_TRUE(testing_support::PdfPageText(pdf, 1).contains(u"P13の名"_s));
    EXPECT_TRUE(first.contains(u"1,234.5"_s));

    // The 7th label heads the second column, level with the 1st; the 13th heads page 2.
    std::map<QString, testing_support::PdfWord> words;
    for (const testing_support::PdfWord& word : testing_support::PdfWords(pdf))
        if (word.text.endsWith(u"の名"_s))
            words[word.text] = word;
    const double mm = 72 / 25.4;
    EXPECT_NEAR(words[u"P07の名"_s].box.left() - words[u"P01の名"_s].box.left(), (84 + 4) * mm, 2);
    EXPECT_NEAR(words[u"P07の名"_s].box.top(), words[u"P01の名"_s].box.top(), 1);
    EXPECT_NEAR(words[u"P02の名"_s].box.top() - words[u"P01の名"_s].box.top(), 42 * mm, 2);
    EXPECT_EQ(words[u"P13の名"_s].page, 1);
    EXPECT_NEAR(words[u"P13の名"_s].box.left(), words[u"P01の名"_s].box.left(), 1);
    EXPECT_NEAR(words[u"P13の名"_s].box.top(), words[u"P01の名"_s].box.top(), 1);
}

TEST_F(ItemDisplayPrint, CopiesPerRowFollowTheStockCountAndARangeAboveTheLimitIsRefused)
{
    const struct {
        const char* goods;
        std::optional<double> count;
        int labels;
    } cases[] = {{"N3", 3, 3}, {"N29", 2.9, 2}, {"N05", 0.5, 0}, {"NUN", std::nullopt, 0}, {"NM2", -2, 1}};
    for (const auto& c : cases)
        AddCounted(QString::fromUtf8(c.goods), c.count);
    AddCounted(u"MANY"_s, 1000000);
    ShowMainWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        const int row = RowOf(QString::fromUtf8(c.goods));
        SelectRows(row, row);
        previewed_.clear();
        OpenDialog([&](TItemDisplayPrintForm& f) {
            f.SelDataRBtn->SetChecked(true);
            f.StockNumPrintRBtn->SetChecked(true);
            f.BarTypeCBox->SetItemIndex(0); // CODE-128, which shows this goods number
            f.StockListPrintBtn->click();
        });
        ASSERT_EQ(previewed_.size(), 1u) << "one page, empty when the row gives no label";
        const auto images = std::count_if(previewed_[0].begin(), previewed_[0].end(),
                                          [](const TQRPlacedItem& i) { return i.kind == TQRPlacedItem::Image; });
        EXPECT_EQ(images, c.labels);
    }

    // A million labels: refused before anything is prepared, the setting kept.
    const int previews = previews_;
    ItemDisplayQRForm->LabelCnt = -1;
    const int row = RowOf(u"MANY"_s);
    SelectRows(row, row);
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
    saveAs_ = folder_.File(u"many.pdf"_s);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        f.SelDataRBtn->SetChecked(true);
        f.StockNumPrintRBtn->SetChecked(true);
        f.StockListPrintBtn->click();
        f.StockListPDFBtn->click();
        EXPECT_TRUE(f.StockListPrintBtn->isEnabled());
    });
    ASSERT_EQ(boxes_.Shown().size(), 2u);
    for (const auto& box : boxes_.Shown())
        EXPECT_EQ(box.text, u"現品票の印刷対象データが多すぎます。\n検索条件等を利用して、印刷対象を減らして下さい。"_s);
    EXPECT_EQ(previews_, previews);
    EXPECT_EQ(saveAsks_, 0);
    EXPECT_EQ(ItemDisplayQRForm->LabelCnt, -1) << "never prepared";
    EXPECT_FALSE(Stored().PrintNumType);
}

TEST_F(ItemDisplayPrint, TheDialogStoresWhatItShowsAndReadsItBack)
{
    AddStock(u"D1"_s);
    ShowMainWindow();
    Store(u"ITEMDISPLAY_BARTYPE"_s, RegValue::DWord(8));
    saveAs_.reset(); // the PDF picker is cancelled
    OpenDialog([&](TItemDisplayPrintForm& f) {
        EXPECT_EQ(f.Caption(), u"現品票印刷"_s);
        EXPECT_EQ(f.BarTypeCBox->ItemIndex(), 0) << "a stored type 8 leaves the list as it was";
        f.RowNumEdit->SetText(u"x"_s);
        f.ColNumEdit->SetText(u"3"_s);
        f.TopMarginEdit->SetText(u"12.5"_s);
        f.LeftMarginEdit->SetText(u"7mm"_s);
        f.LabelWidthEdit->SetText(u"mm"_s);
        f.Title1Edit->SetText(u"  荷札  "_s);
        f.Keihi2RBtn->SetChecked(true);
        f.GoodsIDRBtn->SetChecked(true);
        f.OnePrintRBtn->SetChecked(true);
        boxes_.Answer(vcl::IDYES); // the row has no goods ID: its tag is printed without bars
        f.StockListPDFBtn->click();
    });
    EXPECT_EQ(saveAsks_, 1);
    const typItemDisplayPrintSetting s = Stored();
    EXPECT_EQ(std::tuple(s.RowNum, s.ColNum, s.TopMargin, s.LeftMargin, s.LabelWidth, s.LabelTitle, s.Row3Data,
                         s.Row4Data, s.BarType),
              std::tuple(6, 3, 12.5, 7.0, 0.0, u"荷札"_s, 2, 1, std::uint8_t{cbarCODE128}));
    OpenDialog([&](TItemDisplayPrintForm& f) {
        EXPECT_EQ(f.TopMarginEdit->Text(), u"12.50"_s);
        EXPECT_EQ(f.LeftMarginEdit->Text(), u"7.00"_s);
        EXPECT_TRUE(f.Keihi2RBtn->Checked());
        EXPECT_TRUE(f.GoodsIDRBtn->Checked());
    });
}

TEST_F(ItemDisplayPrint, EveryListPositionStoresItsBarcodeType)
{
    AddStock(u"0123457"_s); // a code every type shows: no tag is printed without bars
    ShowMainWindow();
    const std::pair<const char*, TBarTypes> positions[] = {
        {"CODE-128", cbarCODE128}, {"CODE-39", cbarCODE39}, {"CODE-93", cbarCODE93},      {"CTF", cbarCTF},
        {"IATA", cbarIATA},        {"ITF", cbarITF},        {"JAN(EAN)/短縮", cbarJAN}, {"MATRIX", cbarMATRIX},
        {"NW-7", cbarNW7},         {"UPC", cbarUPC}};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        OpenDialog([&](TItemDisplayPrintForm& f) {
            ASSERT_EQ(f.BarTypeCBox->ItemCount(), 10);
            EXPECT_EQ(f.BarTypeCBox->Item(i), QString::fromUtf8(positions[i].first));
            f.BarTypeCBox->SetItemIndex(i);
            f.StockListPrintBtn->click();
        });
        EXPECT_EQ(Stored().BarType, positions[i].second);
        OpenDialog([&](TItemDisplayPrintForm& f) { EXPECT_EQ(f.BarTypeCBox->ItemIndex(), i); });
    }
}

TEST_F(ItemDisplayPrint, ASheetWithoutRowsOrColumnsIsStoredButNotPrepared)
{
    AddStock(u"Z1"_s);
    ShowMainWindow();
    for (const auto& [rows, columns] : {std::pair{u"0"_s, u"2"_s}, std::pair{u"6"_s, u"0"_s}}) {
        SCOPED_TRACE((rows + u'x' + columns).toStdString());
        ItemDisplayQRForm->LabelCnt = -1;
        saveAs_ = folder_.File(u"zero.pdf"_s);
        boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK);
        const size_t before = boxes_.Shown().size();
        OpenDialog([&](TItemDisplayPrintForm& f) {
            f.RowNumEdit->SetText(rows);
            f.ColNumEdit->SetText(columns);
            f.StockListPrintBtn->click();
            f.StockListPDFBtn->click();
        });
        ASSERT_EQ(boxes_.Shown().size(), before + 2);
        EXPECT_EQ(boxes_.Last().text, u"行数と列数は１以上を設定してください。"_s);
        EXPECT_EQ(ItemDisplayQRForm->LabelCnt, -1);
        EXPECT_EQ(saveAsks_, 0);
        EXPECT_EQ(std::pair(Stored().RowNum, Stored().ColNum), std::pair(rows.toInt(), columns.toInt()));
    }
    EXPECT_EQ(previews_, 0);
}

TEST_F(ItemDisplayPrint, ARangeWithoutLabelsPrintsOneEmptyPage)
{
    AddCounted(u"E1"_s, 0.5);
    ShowMainWindow();
    saveAs_ = folder_.File(u"empty.pdf"_s);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        f.StockNumPrintRBtn->SetChecked(true);
        f.StockListPDFBtn->click();
        f.StockListPrintBtn->click();
    });
    EXPECT_EQ(testing_support::PdfPageSizes(*saveAs_).size(), 1u);
    EXPECT_TRUE(testing_support::PdfPageText(*saveAs_, 0).trimmed().isEmpty());
    ASSERT_EQ(previewed_.size(), 1u);
    EXPECT_TRUE(previewed_[0].empty());
}

TEST_F(ItemDisplayPrint, AnErrorOfThePreviewIsShownAsItIsAndTheDialogComesBack)
{
    AddStock(u"X1"_s);
    ShowMainWindow();
    const testing_support::ScopedSeam<report::Previewer> failing{
        report::SetPreviewer, [](TQuickRep&) { throw Exception(u"プリンタが見つかりません。"_s); }};
    boxes_.Answer(vcl::IDOK);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        f.BarTypeCBox->SetItemIndex(0); // CODE-128, which shows this goods number
        f.StockListPrintBtn->click();
        EXPECT_TRUE(f.StockListPrintBtn->isEnabled());
        EXPECT_TRUE(f.BarTypeCBox->isEnabled());
    });
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Last().text, u"プリンタが見つかりません。"_s);
}

// With the default type (JAN) goods numbers that are not digits used to leave every barcode
// box empty without a word: the dialog says how many rows its type cannot show, and which by
// their goods numbers, whatever code the tags show, with how many more there are.
TEST_F(ItemDisplayPrint, RowsTheBarcodeCannotShowAreNamedInTheDialog)
{
    AddCounted(u"4901234567894"_s, 1);
    for (const QString& goods : {u"A-1"_s, u"A-2"_s, u"B-3"_s, u"C-4"_s})
        AddCounted(goods, 1);
    ShowMainWindow();
    const int a1 = RowOf(u"A-1"_s);
    const int jan = RowOf(u"4901234567894"_s);
    SelectRows(std::min(a1, jan), std::max(a1, jan));
    ASSERT_EQ(std::abs(a1 - jan), 1);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        struct Case {
            const char* name;
            int type; // list position
            bool goodsIds; // the tags show the goods ID, which no row has
            QString said;
        };
        const Case cases[] = {
            {"JAN", 6, false, u"4件はこの種類で表せません\nA-1、A-2、B-3 ほか1件"_s},
            {"CODE-128 shows them all", 0, false, QString()},
            {"UPC", 9, false, u"5件はこの種類で表せません\n4901234567894、A-1、A-2 ほか2件"_s},
            {"JAN of empty goods IDs", 6, true, u"5件はこの種類で表せません\n4901234567894、A-1、A-2 ほか2件"_s},
        };
        // A type chosen as a person chooses it: the next one down from the one before.
        const auto choose = [&f](int type) {
            f.BarTypeCBox->SetItemIndex(type > 0 ? type - 1 : 1);
            QTest::keyClick(f.BarTypeCBox, type > 0 ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_EQ(f.BarTypeCBox->ItemIndex(), type);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            (c.goodsIds ? f.GoodsIDRBtn : f.GoodsTurnRBtn)->click();
            choose(c.type);
            EXPECT_EQ(f.UnencodableLabel->Caption(), c.said);
        }
        // Only the rows printed count: the selection of A-1 and the JAN.
        f.GoodsTurnRBtn->click();
        choose(6);
        f.SelDataRBtn->click();
        EXPECT_EQ(f.UnencodableLabel->Caption(), u"1件はこの種類で表せません\nA-1"_s);
        f.CancelBtn->click();
    });
    EXPECT_EQ(saveAsks_, 0);
}

// Long goods numbers JAN cannot show: the note names as many as its box holds, the first cut
// short where it must be, says how many more there are, and every line fits the box.
TEST_F(ItemDisplayPrint, TheNoteOfRowsWithoutBarsFitsItsBox)
{
    const QStringList goods{u"SHOP-ITEM-2026-0001-XL-BLUE"_s, u"SHOP-ITEM-2026-0002-XL-BLUE"_s, u"M-3"_s, u"M-4"_s};
    for (const QString& g : goods)
        AddStock(g);
    ShowMainWindow();
    OpenDialog([&](TItemDisplayPrintForm& f) {
        const QString said = f.UnencodableLabel->Caption();
        const QStringList lines = said.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << said.toStdString();
        EXPECT_EQ(lines[0], u"4件はこの種類で表せません"_s);
        const QFontMetrics metrics(f.UnencodableLabel->font());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), f.UnencodableLabel->width()) << line.toStdString();
        EXPECT_LE(2 * metrics.lineSpacing(), f.UnencodableLabel->height());
        EXPECT_FALSE(f.UnencodableLabel->wordWrap()) << "a wrapped line runs out of the box";
        // The first goods number, whole or cut short, then how many more.
        const QString named = lines[1];
        EXPECT_TRUE(named.startsWith(u"SHOP-ITEM-"_s)) << named.toStdString();
        EXPECT_TRUE(named.endsWith(u" ほか3件"_s) || named.endsWith(u" ほか2件"_s)) << named.toStdString();
        EXPECT_FALSE(named.contains(u"（空欄）"_s));
        f.CancelBtn->click();
    });
}

namespace {

// Where one label's barcode row and last row lie on its page, in millimetres: their frames.
struct LabelRows {
    QRectF barcode;
    QRectF last;
};

LabelRows RowsOfLabel(const typItemDisplayPrintSetting& s, int row, int column)
{
    const double u = (s.LabelHeight - 1.25) / 8;
    const double left = s.LeftMargin + column * (s.LabelWidth + s.LabelToLabelWidth) + 0.5;
    const double top = s.TopMargin + row * (s.LabelHeight + s.LabelToLabelHeight) + 0.5;
    return {{left, top + 5 * u, s.LabelWidth - 2.25, 2 * u + 0.1}, {left, top + 7 * u, s.LabelWidth - 2.25, u + 0.1}};
}

// Inside a frame's lines.
QRectF Inside(const QRectF& frame)
{
    return frame.adjusted(0.3, 0.3, -0.3, -0.3);
}

// The words of the page whose middle lies in the box (millimetres), joined by blanks.
QString WordsIn(const std::vector<testing_support::PdfWord>& words, int page, const QRectF& mm)
{
    QStringList found;
    for (const testing_support::PdfWord& word : words)
        if (word.page == page && mm.contains(word.box.center() * 25.4 / 72))
            found << word.text;
    return found.join(u' ');
}

// The white between the inside of a barcode frame and its outermost bars, across the bars'
// upper part, counted in the narrowest bar or space; none without bars.
std::optional<std::pair<double, double>> QuietZonesIn(const QImage& inside)
{
    const std::vector<int> runs = Runs(inside.copy(0, 0, inside.width(), inside.height() * 2 / 3));
    if (runs.size() < 3)
        return std::nullopt;
    const int y = inside.height() / 3;
    int first = 0;
    while (first < inside.width() && qGray(inside.pixel(first, y)) >= 128)
        ++first;
    int last = inside.width() - 1;
    while (last > first && qGray(inside.pixel(last, y)) >= 128)
        --last;
    const double module = *std::min_element(runs.begin(), runs.end());
    return std::pair(first / module, (inside.width() - 1 - last) / module);
}

void ItemDisplayPrint::PrintAndReadBack(const std::vector<TagCase>& cases,
                                        const std::function<void(TItemDisplayPrintForm&)>& set)
{
    for (const TagCase& c : cases)
        AddStock(c.goods);
    ShowMainWindow();
    const testing_support::ScopedGlobal rate(RateInf);
    RateInf.COMPANY_COMPANYNAME = u"見本商店"_s;
    saveAs_ = folder_.File(u"tags.pdf"_s);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        set(f);
        EXPECT_TRUE(f.GoodsTurnRBtn->Checked());
        EXPECT_EQ(f.Title6Edit->Text(), u"見本商店"_s);
        EXPECT_EQ(f.UnencodableLabel->Caption(), QString());
        f.StockListPDFBtn->click();
        f.StockListPrintBtn->click();
    });
    EXPECT_TRUE(boxes_.Shown().empty());
    const QString pdf = *saveAs_;
    const std::vector<testing_support::PdfWord> words = testing_support::PdfWords(pdf);
    EXPECT_FALSE(testing_support::PdfPageText(pdf, 0).contains(u"○●株式会社△▲課"_s));
    for (const testing_support::PdfFont& font : testing_support::PdfFonts(pdf))
        EXPECT_TRUE(font.embedded && font.unicodeMap) << font.name.toStdString();
    const QImage page = testing_support::PdfPageImage(pdf, 0, kDpi);
    const QImage preview = PreviewPage(kDpi);
    const typItemDisplayPrintSetting sheet;
    int first = RowOf(cases[0].goods);
    for (const TagCase& c : cases)
        first = std::min(first, RowOf(c.goods));
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.goods.toStdString());
        const int label = RowOf(c.goods) - first; // one label a row, in the list's order
        const LabelRows rows = RowsOfLabel(sheet, label % 6, label / 6);
        EXPECT_EQ(WordsIn(words, 0, rows.last), u"見本商店"_s);
        EXPECT_EQ(WordsIn(words, 0, rows.barcode), QString::fromStdString(c.read)) << "the human-readable line";
        for (const auto& [road, image] : {std::pair("PDF", &page), std::pair("preview", &preview)}) {
            SCOPED_TRACE(road);
            const QImage inside = Cut(*image, Inside(rows.barcode), kDpi / 25.4);
            EXPECT_EQ(bar_testing::Decode(inside, c.format, 0), std::optional(c.read));
            const auto quiet = QuietZonesIn(inside);
            ASSERT_TRUE(quiet);
            EXPECT_GE(quiet->first, 10);
            EXPECT_GE(quiet->second, 10);
        }
    }
}

} // namespace

// With the settings a new project has (JAN from the goods number), every tag of a goods
// number JAN shows carries the shop's name and its barcode.
TEST_F(ItemDisplayPrint, DefaultTagsCarryTheShopsNameAndTheirGoodsNumbersBarcode)
{
    PrintAndReadBack({{u"4901234567894"_s, BarcodeFormat::EAN13, "4901234567894"},
                      {u"978020137962"_s, BarcodeFormat::EAN13, "9780201379624"},
                      {u"49012347"_s, BarcodeFormat::EAN8, "49012347"}},
                     [](TItemDisplayPrintForm& f) { EXPECT_EQ(f.BarTypeCBox->Text(), u"JAN(EAN)/短縮"_s); });
}

// Tags printed before the shop's name was given (自社情報) store an empty last row; the name
// given afterwards comes on every later tag all the same.
TEST_F(ItemDisplayPrint, TagsPrintedBeforeTheShopsNameWasGivenTakeItOnceItIs)
{
    AddStock(u"4901234567894"_s);
    ShowMainWindow();
    const testing_support::ScopedGlobal rate(RateInf);
    RateInf.COMPANY_COMPANYNAME.clear();
    const LabelRows rows = RowsOfLabel(typItemDisplayPrintSetting{}, 0, 0);
    const auto printLastRow = [&](const QString& name) {
        saveAs_ = folder_.File(name);
        OpenDialog([&](TItemDisplayPrintForm& f) { f.StockListPDFBtn->click(); });
        return WordsIn(testing_support::PdfWords(*saveAs_), 0, rows.last);
    };
    EXPECT_EQ(printLastRow(u"before.pdf"_s), QString());
    EXPECT_EQ(registry::CurrentStore().ReadValue(ProjectKey(), u"ITEMDISPLAY_LABEL_ROW6_TITLE"_s),
              std::optional(RegValue::String(QString())))
        << "the print stored the empty row";

    GiveShopsName(u"見本商店"_s);
    OpenDialog([&](TItemDisplayPrintForm& f) {
        EXPECT_EQ(f.Title6Edit->Text(), u"見本商店"_s);
        f.CancelBtn->click();
    });
    EXPECT_EQ(printLastRow(u"after.pdf"_s), u"見本商店"_s);
    EXPECT_TRUE(boxes_.Shown().empty());
}

// A last row the person empties on purpose stays empty at every later opening and on every
// tag, the shop's name given in 自社情報 (and given anew) notwithstanding.
TEST_F(ItemDisplayPrint, ALastRowEmptiedOnPurposeStaysEmpty)
{
    AddStock(u"4901234567894"_s);
    ShowMainWindow();
    const testing_support::ScopedGlobal rate(RateInf);
    GiveShopsName(u"見本商店"_s);
    const LabelRows rows = RowsOfLabel(typItemDisplayPrintSetting{}, 0, 0);
    struct Opening {
        const char* pdf;
        QString shopsName; // given in 自社情報 before the opening; empty: left as it is
        QString shown;     // the last row as the dialog opens
        bool empty;        // the person empties the row before printing
    };
    const Opening openings[] = {
        {"emptied.pdf", {}, u"見本商店"_s, true},
        {"again.pdf", {}, QString(), false},
        {"renamed.pdf", u"見本商店 本店"_s, QString(), false},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.pdf);
        if (!o.shopsName.isEmpty())
            GiveShopsName(o.shopsName);
        saveAs_ = folder_.File(QString::fromUtf8(o.pdf));
        OpenDialog([&](TItemDisplayPrintForm& f) {
            EXPECT_EQ(f.Title6Edit->Text(), o.shown);
            if (o.empty) {
                // As a person empties it: all of it selected, then deleted.
                f.Title6Edit->setFocus();
                QTest::keyClick(f.Title6Edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(f.Title6Edit, Qt::Key_Delete);
                ASSERT_EQ(f.Title6Edit->Text(), QString());
            }
            f.StockListPDFBtn->click();
        });
        const std::vector<testing_support::PdfWord> words = testing_support::PdfWords(*saveAs_);
        EXPECT_EQ(WordsIn(words, 0, rows.barcode), u"4901234567894"_s) << "the tag is printed";
        EXPECT_EQ(WordsIn(words, 0, rows.last), QString());
        EXPECT_FALSE(testing_support::PdfPageText(*saveAs_, 0).contains(u"見本商店"_s));
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

// Earlier versions stored the name the last row showed at every print, with no mark of
// whether the row follows the shop's name. Such a row keeps following the name when the shop
// is renamed in 自社情報, a first print under the old name notwithstanding; a row the person
// wrote, and a store with the mark, stay as they are.
TEST_F(ItemDisplayPrint, ALastRowStoredByAnEarlierVersionFollowsTheShopsRenaming)
{
    AddStock(u"4901234567894"_s);
    ShowMainWindow();
    const testing_support::ScopedGlobal rate(RateInf);
    const LabelRows rows = RowsOfLabel(typItemDisplayPrintSetting{}, 0, 0);
    struct Case {
        const char* pdf;
        QString oldName;            // the shop's name when the row was stored
        QString text;               // ITEMDISPLAY_LABEL_ROW6_TITLE as stored
        std::optional<QString> mark; // ITEMDISPLAY_LABEL_ROW6_ISCOMPANYNAME, none: absent
        bool printedBefore;         // tags printed under the old name before the renaming
        QString shown;              // the last row after the renaming
    };
    const Case cases[] = {
        {"name.pdf", u"見本商店"_s, u"見本商店"_s, std::nullopt, false, u"青葉堂"_s},
        {"blanks.pdf", u" 見本商店 "_s, u"見本商店"_s, std::nullopt, false, u"青葉堂"_s},
        {"printed.pdf", u"見本商店"_s, u"見本商店"_s, std::nullopt, true, u"青葉堂"_s},
        {"typed.pdf", u"見本商店"_s, u"第二倉庫"_s, std::nullopt, true, u"第二倉庫"_s},
        {"own.pdf", u"見本商店"_s, u"見本商店"_s, u"0"_s, false, u"見本商店"_s},
        {"emptied.pdf", u"見本商店"_s, QString(), u"0"_s, false, QString()},
    };
    const auto lastRowPrinted = [&](const QString& pdf, const QString& shown) {
        saveAs_ = folder_.File(pdf);
        OpenDialog([&](TItemDisplayPrintForm& f) {
            EXPECT_EQ(f.Title6Edit->Text().trimmed(), shown);
            f.StockListPDFBtn->click();
        });
        return WordsIn(testing_support::PdfWords(*saveAs_), 0, rows.last);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        GiveShopsName(c.oldName);
        Store(u"ITEMDISPLAY_LABEL_ROW6_TITLE"_s, RegValue::String(c.text));
        if (c.mark)
            Store(u"ITEMDISPLAY_LABEL_ROW6_ISCOMPANYNAME"_s, RegValue::String(*c.mark));
        else
            static_cast<void>(registry::CurrentStore().DeleteValue(ProjectKey(), u"ITEMDISPLAY_LABEL_ROW6_ISCOMPANYNAME"_s)); // absent either way
        if (c.printedBefore) {
            EXPECT_EQ(lastRowPrinted(u"before-"_s + QString::fromUtf8(c.pdf), c.text), c.text);
        }
        GiveShopsName(u"青葉堂"_s);
        EXPECT_EQ(lastRowPrinted(QString::fromUtf8(c.pdf), c.shown), c.shown);
        EXPECT_EQ(testing_support::PdfPageText(*saveAs_, 0).contains(u"見本商店"_s), c.shown.contains(u"見本商店"_s));
    }
    EXPECT_TRUE(boxes_.Shown().empty());
}

// CODE-128 chosen shows goods numbers of letters, small ones included, and long ones.
TEST_F(ItemDisplayPrint, Code128ShowsGoodsNumbersOfLettersAndSigns)
{
    PrintAndReadBack({{u"A0001"_s, BarcodeFormat::Code128, "A0001"},
                      {u"TV-128a"_s, BarcodeFormat::Code128, "TV-128a"},
                      {u"SHOP-ITEM-2026-0001-XL-BLUE"_s, BarcodeFormat::Code128, "SHOP-ITEM-2026-0001-XL-BLUE"}},
                     [](TItemDisplayPrintForm& f) {
                         // Chosen as a person chooses it, from the list's next entry up.
                         f.BarTypeCBox->SetItemIndex(1);
                         QTest::keyClick(f.BarTypeCBox, Qt::Key_Up);
                         ASSERT_EQ(f.BarTypeCBox->Text(), u"CODE-128"_s);
                     });
}

// A type that cannot show some rows asks before their tags are printed without bars; the
// rows it shows get their bars and digits.
TEST_F(ItemDisplayPrint, TagsWithoutBarsArePrintedOnlyWhenThePersonAgrees)
{
    AddStock(u"4901234567894"_s);
    AddStock(u"A-1"_s);
    ShowMainWindow();
    const int jan = RowOf(u"4901234567894"_s) - std::min(RowOf(u"4901234567894"_s), RowOf(u"A-1"_s));
    const int other = 1 - jan;
    const QString asked = u"1件はこの種類で表せません\nA-1\n\nこれらの現品票はバーコードなしで印刷します。よろしいですか？"_s;
    const typItemDisplayPrintSetting sheet;
    for (const int answer : {vcl::IDNO, vcl::IDYES}) {
        SCOPED_TRACE(answer == vcl::IDYES ? "yes" : "no");
        const int previews = previews_;
        const int saves = saveAsks_;
        saveAs_ = folder_.File(answer == vcl::IDYES ? u"yes.pdf"_s : u"no.pdf"_s);
        boxes_.Answer(answer).Answer(answer);
        const size_t before = boxes_.Shown().size();
        OpenDialog([&](TItemDisplayPrintForm& f) {
            f.BarTypeCBox->SetItemIndex(6); // JAN
            f.StockListPrintBtn->click();
            f.StockListPDFBtn->click();
        });
        ASSERT_EQ(boxes_.Shown().size(), before + 2);
        EXPECT_EQ(boxes_.Last().text, asked);
        EXPECT_EQ(boxes_.Last().buttons & vcl::MB_YESNO, unsigned{vcl::MB_YESNO});
        EXPECT_EQ(Stored().BarType, cbarJAN) << "stored before asking";
        if (answer == vcl::IDNO) {
            EXPECT_EQ(previews_, previews);
            EXPECT_EQ(saveAsks_, saves);
            EXPECT_FALSE(QFileInfo::exists(*saveAs_));
            continue;
        }
        EXPECT_EQ(previews_, previews + 1);
        const QImage page = testing_support::PdfPageImage(*saveAs_, 0, kDpi);
        const std::vector<testing_support::PdfWord> words = testing_support::PdfWords(*saveAs_);
        const LabelRows shown = RowsOfLabel(sheet, jan, 0);
        EXPECT_EQ(bar_testing::Decode(Cut(page, Inside(shown.barcode), kDpi / 25.4), BarcodeFormat::EAN13, 0),
                  std::optional<std::string>("4901234567894"));
        EXPECT_EQ(WordsIn(words, 0, shown.barcode), u"4901234567894"_s);
        const LabelRows without = RowsOfLabel(sheet, other, 0);
        EXPECT_EQ(WordsIn(words, 0, without.barcode), QString());
        EXPECT_FALSE(QuietZonesIn(Cut(page, Inside(without.barcode), kDpi / 25.4))) << "no bars";
    }
}

// The sheet's figures pasted in full-width digits, point and unit are the numbers they show:
// stored as such when the tags are made. The half-width paste is the control.
TEST_F(ItemDisplayPrint, SheetFiguresPastedInFullWidthDigitsAreTheNumbersTheyShow)
{
    struct Case {
        const char* name;
        QString rows, columns, top, left;
        int storedRows, storedColumns;
        double storedTop, storedLeft;
    } const cases[] = {
        {"half-width", u"3"_s, u"4"_s, u"12.5"_s, u"7mm"_s, 3, 4, 12.5, 7.0},
        {"full-width", u"３"_s, u"４"_s, u"１２．５"_s, u"７ｍｍ"_s, 3, 4, 12.5, 7.0},
    };
    AddStock(u"D1"_s);
    ShowMainWindow();
    saveAs_.reset(); // the PDF picker is cancelled
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDialog([&](TItemDisplayPrintForm& f) {
            QApplication::setActiveWindow(&f);
            for (const auto& [edit, text] : {std::pair{f.RowNumEdit, c.rows}, std::pair{f.ColNumEdit, c.columns},
                                             std::pair{f.TopMarginEdit, c.top}, std::pair{f.LeftMarginEdit, c.left}}) {
                edit->setFocus();
                edit->SelectAll();
                QApplication::clipboard()->setText(text);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            }
            boxes_.Answer(vcl::IDYES); // the row has no goods ID: its tag is printed without bars
            f.StockListPDFBtn->click();
        });
        const typItemDisplayPrintSetting s = Stored();
        EXPECT_EQ(std::tuple(s.RowNum, s.ColNum, s.TopMargin, s.LeftMargin),
                  std::tuple(c.storedRows, c.storedColumns, c.storedTop, c.storedLeft));
    }
    QApplication::clipboard()->clear();
}
