/*
 * Paints the explanatory picture of the tag dialog and places the dialog's controls in code. The
 * letters A to F and the circled numbers in the picture reappear in the captions beside the
 * inputs, so the two must be changed together. BuildControls fills the form's control pointers and
 * wires their events to the form's other methods, so it has to run before code that uses those
 * pointers. No setting is read or stored here.
 */
#include "printing/ItemDisplayPrintFrm.h"

#include "platform/vcl/Place.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// A measure with its arrow between two points and its letter beside the middle.
void Measure(QPainter& painter, QPointF from, QPointF to, const QString& letter, QPointF textAt)
{
    // The save and restore keep the red pen inside this call; the shapes and texts drawn
    // afterwards rely on the black pen set before it.
    painter.save();
    painter.setPen(QPen(QColor(0xC0, 0x20, 0x20), 1));
    painter.drawLine(from, to);
    const QLineF line(from, to);
    // Each end gets a head of two 4-pixel strokes, 30 degrees either side of the direction back
    // along the line. A head reaches about 3.5 pixels inwards, so even the 8-pixel arrow F has
    // room for both.
    for (const auto& [tip, towards] : {std::pair{from, to}, std::pair{to, from}}) {
        QLineF head(tip, towards);
        head.setLength(4);
        const QLineF left = QLineF::fromPolar(4, head.angle() + 30).translated(tip);
        const QLineF right = QLineF::fromPolar(4, head.angle() - 30).translated(tip);
        painter.drawLine(left);
        painter.drawLine(right);
    }
    painter.drawText(textAt, letter);
    painter.restore();
}

} // namespace

// Works in fixed pixels from no dialog state, so measures typed by the user do not change the
// picture. Its size of 237 by 448 equals the bounds BuildControls gives Image1.
QImage TItemDisplayPrintForm::LayoutPicture()
{
    QImage picture(237, 448, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(vcl::PixelFont(u"ＭＳ Ｐゴシック"_s, 11).Qt);
    painter.setPen(Qt::black);

    // The sheet: two columns of three labels with the margins and gaps.
    painter.drawText(QRectF(0, 2, 237, 14), Qt::AlignCenter, u"タッグフォームレイアウト"_s);
    const QRectF sheet(44, 20, 150, 200);
    painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
    painter.drawRect(sheet);
    const double top = sheet.top() + 26;
    const double left = sheet.left() + 16;
    // The six labels must stay inside the 150 by 200 sheet: across, 16 + 2 × 56 + 10 = 138; down,
    // 26 + 3 × 46 + 2 × 8 = 180.
    const double labelWidth = 56;
    const double labelHeight = 46;
    const double gapX = 10;
    const double gapY = 8;
    painter.setBrush(Qt::white);
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 3; ++row)
            painter.drawRect(QRectF(left + column * (labelWidth + gapX), top + row * (labelHeight + gapY), labelWidth,
                                    labelHeight));
    const double secondX = left + labelWidth + gapX;
    Measure(painter, {left + 10, sheet.top()}, {left + 10, top}, u"A"_s, {left + 14, sheet.top() + 17});
    Measure(painter, {sheet.left(), top + 12}, {left, top + 12}, u"B"_s, {sheet.left() + 4, top + 26});
    Measure(painter, {left, top + labelHeight + 3}, {left + labelWidth, top + labelHeight + 3}, u"C"_s,
            {left + labelWidth / 2 - 3, top + labelHeight - 4});
    Measure(painter, {left + labelWidth - 8, top}, {left + labelWidth - 8, top + labelHeight}, u"D"_s,
            {left + labelWidth - 20, top + labelHeight / 2 + 4});
    // Two steps of label and gap, 2 × (46 + 8) = 108, put this arrow in the third row, 20 pixels
    // below its top. The letter goes under the arrow, as the gap is only 10 pixels wide.
    Measure(painter, {left + labelWidth, top + 2 * (labelHeight + gapY) + 20},
            {secondX, top + 2 * (labelHeight + gapY) + 20}, u"E"_s,
            {left + labelWidth + 2, top + 2 * (labelHeight + gapY) + 36});
    Measure(painter, {secondX + 20, top + labelHeight}, {secondX + 20, top + labelHeight + gapY}, u"F"_s,
            {secondX + 26, top + labelHeight + 8});

    // One label with its rows, the barcode and the department line.
    painter.drawText(QRectF(0, 232, 237, 14), Qt::AlignCenter, u"ラベルレイアウト"_s);
    const QRectF label(18, 252, 200, 188);
    // Eight rows of 23.5 pixels: the title in row 0, four data rows, the barcode across rows 5 and
    // 6, the department in row 7. LayOut divides the printed tag the same way, so a new
    // arrangement has to be made in both.
    const double unit = label.height() / 8;
    painter.setBrush(Qt::white);
    painter.drawRect(label);
    // The line at row 6 is left out because it would cut through the barcode.
    for (int row = 1; row < 8; ++row)
        if (row != 6)
            painter.drawLine(QPointF(label.left(), label.top() + row * unit),
                             QPointF(label.right(), label.top() + row * unit));
    painter.drawLine(QPointF(label.left() + 74, label.top() + unit), QPointF(label.left() + 74, label.top() + 5 * unit));
    painter.drawText(QRectF(label.left(), label.top(), label.width(), unit), Qt::AlignCenter, u"現品票 ①"_s);
    const QStringList captions{u"商品名 ②"_s, u"形式 ③"_s, u"商品コード ④"_s, u"入庫日 ⑤"_s};
    for (int i = 0; i < captions.size(); ++i)
        painter.drawText(QRectF(label.left() + 4, label.top() + (i + 1) * unit, 70, unit), Qt::AlignVCenter,
                         captions[i]);
    // Bars of varied widths in the barcode rows, their human-readable line under them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The two barcode rows are 47 pixels high: 4 above the bars, 29 of bars, and 14 left for the
    // digits.
    const QRectF bars(label.left() + 40, label.top() + 5 * unit + 4, label.width() - 80, 2 * unit - 18);
    double x = bars.left();
    // The pattern is decorative and does not encode the digits below it. Bars are 1 to 3 pixels
    // wide with gaps of 2 or 3: the first starts at 58 and is 3 wide, the second starts at 63.
    // Stopping 3 pixels short, the widest bar, keeps the last one inside the box.
    for (int i = 0; x < bars.right() - 3; ++i) {
        const double width = 1 + (i * 7 % 5 == 0 ? 2 : i % 3 == 0 ? 1 : 0);
        painter.drawRect(QRectF(x, bars.top(), width, bars.height()));
        x += width + 1 + (i % 4 == 1 ? 2 : 1);
    }
    // Text is drawn with the pen, so the digits would not appear while it is still off for the
    // bars.
    painter.setPen(Qt::black);
    painter.save();
    painter.setFont(vcl::PixelFont(u"ＭＳ ゴシック"_s, 10).Qt);
    painter.drawText(QRectF(bars.left(), bars.bottom(), bars.width(), label.top() + 7 * unit - bars.bottom()),
                     Qt::AlignCenter, u"4901234567894"_s);
    painter.restore();
    painter.drawText(QRectF(label.left(), label.top() + 7 * unit, label.width(), unit), Qt::AlignCenter,
                     u"部署名 ⑥"_s);
    painter.end();
    return picture;
}

void TItemDisplayPrintForm::BuildControls()
{
    SetClientSize(645, 565);
    Image1 = vcl::Place<TImage>(this, {8, 8, 237, 448});
    Image1->Picture().Bitmap() = LayoutPicture();
    // The bitmap was assigned in place, so the control has to be told that its picture changed.
    Image1->PictureChanged();

    GroupBox2 = vcl::Place<TGroupBox>(this, {253, 4, 384, 58}, u" 印刷するデータの範囲を選択して下さい "_s);
    AllDataRBtn = vcl::Place<TRadioButton>(GroupBox2, {12, 15, 360, 20}, u"現在表示中の在庫一覧表の在庫データ"_s);
    SelDataRBtn = vcl::Place<TRadioButton>(GroupBox2, {12, 35, 360, 20}, u"在庫一覧表で選択されている範囲の在庫データ"_s);

    GroupBox5 = vcl::Place<TGroupBox>(this, {253, 66, 384, 58}, u" １在庫情報当たりの印刷シールの枚数 "_s);
    StockNumPrintRBtn = vcl::Place<TRadioButton>(GroupBox5, {12, 15, 360, 20}, u"在庫数分印刷を行う"_s);
    OnePrintRBtn = vcl::Place<TRadioButton>(GroupBox5, {12, 35, 360, 20}, u"１在庫情報に対して１枚"_s);

    GroupBox6 = vcl::Place<TGroupBox>(this, {253, 128, 384, 48}, u" バーコードの種類 "_s);
    BarTypeCBox = vcl::Place<TComboBox>(GroupBox6, {12, 18, 150, 22});
    BarTypeCBox->SetStyle(csDropDownList);
    // The order must match kBarTypes, which is indexed by list position: JAN is item 6 here and
    // cbarJAN is element 6 there.
    for (const QString& type : {u"CODE-128"_s, u"CODE-39"_s, u"CODE-93"_s, u"CTF"_s, u"IATA"_s, u"ITF"_s,
                                u"JAN(EAN)/短縮"_s, u"MATRIX"_s, u"NW-7"_s, u"UPC"_s})
        BarTypeCBox->AddItem(type);
    // Two lines, each made to fit the width (ShowUnencodable).
    UnencodableLabel = vcl::Place<TLabel>(GroupBox6, {168, 12, 208, 32});
    UnencodableLabel->setObjectName(u"UnencodableLabel"_s);
    // A fixed size keeps a long warning from growing past the group box.
    UnencodableLabel->SetAutoSize(false);
    TFont warning = UnencodableLabel->Font();
    warning.Color = clRed;
    UnencodableLabel->SetFont(warning);
    BarTypeCBox->OnChange = [this](QObject*) { ShowUnencodable(); };
    // These choices decide which rows get a label, not only the barcode type. By CopiesOf, a row
    // with a stock of 0 gets no label when printing by stock count, but one when printing one per
    // row.
    for (TRadioButton* choice : {AllDataRBtn, SelDataRBtn, StockNumPrintRBtn, OnePrintRBtn})
        choice->OnClick = [this](QObject*) { ShowUnencodable(); };

    GroupBox3 = vcl::Place<TGroupBox>(this, {253, 180, 384, 146}, u" タッグフォームラベルレイアウトの設定 "_s);
    PaperLabel = vcl::Place<TLabel>(GroupBox3, {12, 22, 0, 0}, u"用紙サイズ A4(210mm×297mm)"_s);
    vcl::Place<TLabel>(GroupBox3, {206, 22, 0, 0}, u"列数"_s);
    ColNumEdit = vcl::Place<TEdit>(GroupBox3, {240, 18, 36, 21});
    vcl::Place<TLabel>(GroupBox3, {290, 22, 0, 0}, u"行数"_s);
    RowNumEdit = vcl::Place<TEdit>(GroupBox3, {324, 18, 36, 21});
    for (TEdit* edit : {ColNumEdit, RowNumEdit})
        edit->SetMaxLength(2);
    // The table holds the addresses of the member pointers, so the loop can store each new edit in
    // its member.
    const struct {
        TEdit** edit;
        const char16_t* caption;
        int x, y;
    } measures[] = {
        {&TopMarginEdit, u"(A)上マージン", 12, 50},          {&LeftMarginEdit, u"(B)左マージン", 196, 50},
        {&LabelWidthEdit, u"(C)ラベル幅", 12, 80},           {&LabelHeightEdit, u"(D)ラベル高さ", 196, 80},
        {&LabelToLabelWidthEdit, u"(E)ラベル間幅", 12, 110}, {&LabelToLabelHeightEdit, u"(F)ラベル間高さ", 196, 110},
    };
    for (const auto& m : measures) {
        // Offsets run from the caption: the edit at 96 is 60 wide, and the unit follows 4 pixels
        // after it at 160. For B at x 196 the edit spans 292 to 352 and "mm" starts at 356.
        vcl::Place<TLabel>(GroupBox3, {m.x, m.y + 4, 0, 0}, QString::fromUtf16(m.caption));
        *m.edit = vcl::Place<TEdit>(GroupBox3, {m.x + 96, m.y, 60, 21});
        (*m.edit)->SetMaxLength(6);
        (*m.edit)->SetImeMode(imDisable);
        vcl::Place<TLabel>(GroupBox3, {m.x + 160, m.y + 4, 0, 0}, u"mm"_s);
    }

    GroupBox4 = vcl::Place<TGroupBox>(this, {253, 330, 384, 190}, u" ラベルレイアウトの設定 "_s);
    vcl::Place<TLabel>(GroupBox4, {10, 22, 0, 0}, u"①のタイトル"_s);
    Title1Edit = vcl::Place<TEdit>(GroupBox4, {84, 18, 290, 21});
    Title1Edit->SetMaxLength(32);
    vcl::Place<TLabel>(GroupBox4, {10, 48, 0, 0}, u"②のタイトル"_s);
    Title2Edit = vcl::Place<TEdit>(GroupBox4, {84, 44, 100, 21});
    Title2Edit->SetMaxLength(10);
    vcl::Place<TLabel>(GroupBox4, {200, 48, 0, 0}, u"⑤のタイトル"_s);
    Title5Edit = vcl::Place<TEdit>(GroupBox4, {274, 44, 100, 21});
    Title5Edit->SetMaxLength(10);

    // A group box of its own keeps these three radio buttons a separate choice from the pair for
    // ④.
    GroupBoxof3 = vcl::Place<TGroupBox>(GroupBox4, {8, 70, 196, 88}, u" ③の設定 "_s);
    vcl::Place<TLabel>(GroupBoxof3, {8, 22, 0, 0}, u"タイトル"_s);
    Title3Edit = vcl::Place<TEdit>(GroupBoxof3, {62, 18, 126, 21});
    Title3Edit->SetMaxLength(32);
    vcl::Place<TLabel>(GroupBoxof3, {8, 46, 0, 0}, u"使用データ"_s);
    NoteRBtn = vcl::Place<TRadioButton>(GroupBoxof3, {8, 62, 56, 20}, u"備考"_s);
    Keihi1RBtn = vcl::Place<TRadioButton>(GroupBoxof3, {66, 62, 62, 20}, u"経費１"_s);
    Keihi2RBtn = vcl::Place<TRadioButton>(GroupBoxof3, {128, 62, 62, 20}, u"経費２"_s);

    GroupBoxof4 = vcl::Place<TGroupBox>(GroupBox4, {210, 70, 166, 88}, u" ④の設定 "_s);
    vcl::Place<TLabel>(GroupBoxof4, {8, 22, 0, 0}, u"タイトル"_s);
    Title4Edit = vcl::Place<TEdit>(GroupBoxof4, {62, 18, 96, 21});
    Title4Edit->SetMaxLength(32);
    vcl::Place<TLabel>(GroupBoxof4, {8, 46, 0, 0}, u"使用データ"_s);
    GoodsTurnRBtn = vcl::Place<TRadioButton>(GroupBoxof4, {8, 62, 60, 20}, u"品番"_s);
    GoodsIDRBtn = vcl::Place<TRadioButton>(GroupBoxof4, {72, 62, 80, 20}, u"商品ID"_s);
    // This choice decides the text that is encoded, goods number or goods ID, so the warning must
    // be renewed. The choice for ③ only changes printed text and needs no handler.
    for (TRadioButton* choice : {GoodsTurnRBtn, GoodsIDRBtn})
        choice->OnClick = [this](QObject*) { ShowUnencodable(); };

    vcl::Place<TLabel>(GroupBox4, {10, 166, 0, 0}, u"⑥のタイトル"_s);
    Title6Edit = vcl::Place<TEdit>(GroupBox4, {84, 162, 290, 21});
    Title6Edit->SetMaxLength(32);

    StockListPDFBtn = vcl::Place<TButton>(this, {253, 527, 124, 32}, u"現品票PDF出力"_s);
    // Both output buttons share one handler; the sender passed on is what tells them apart.
    StockListPDFBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    StockListPrintBtn = vcl::Place<TButton>(this, {383, 527, 124, 32}, u"現品票印刷"_s);
    StockListPrintBtn->OnClick = [this](QObject* s) { StockListPrintBtnClick(s); };
    CancelBtn = vcl::Place<TButton>(this, {513, 527, 124, 32}, u"閉じる"_s);
    // Escape also presses this button.
    CancelBtn->SetCancel(true);
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->OnClick = [this](QObject* s) { CancelBtnClick(s); };

    // Runs when the dialog is shown, not while it is being built.
    OnShow = [this](QObject* s) { FormShow(s); };
}
