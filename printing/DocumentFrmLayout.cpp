/*
 * Builds the editor's window in code and ties its controls to the form's handlers. BuildControls
 * sizes the window and places the tool bar, then calls BuildHistory for the list and BuildPage for
 * the page; the Place helpers give labels, typed fields, total boxes and lines their common look.
 * Page positions are pixels inside PagePanel. PlaceLabel also records each label with its design
 * text, so the order of those calls fixes the order of pageLabels_. Handlers read members when
 * they run, which lets the menus be created after the boxes that open them.
 */
#include "printing/DocumentFrm.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Place.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// The first face is proportional, the second fixed in pitch; PlaceLabel takes the second when
// fixedPitch is set, as the document's heading does.
const QString kPGothicFace = u"ＭＳ Ｐゴシック"_s;
const QString kFixedFace = u"ＭＳ ゴシック"_s;
// Top left corner of the page in the window. The history list starts at 6 and is kPageLeft - 14 =
// 386 wide, so it ends at 392 and leaves an 8-pixel gap.
constexpr int kPageLeft = 400;
constexpr int kPageTop = 44;

// The grey font of the page's fixed labels; typed fields and total boxes call vcl::PixelFont
// without this grey, which sets the person's entries apart.
TFont PageFont(const QString& face, int pixels, bool bold = false)
{
    TFont font = vcl::PixelFont(face, pixels, clGray);
    font.Qt.setBold(bold);
    return font;
}

} // namespace

TDocumentShape::TDocumentShape(QWidget* parent) : QWidget(parent) {}

void TDocumentShape::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // A rule 2 pixels high has no room for an outline with an inside, so it is filled; the
    // 20-pixel boxes beside the totals go on to the outline.
    if (height() < 3) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    painter.setPen(Qt::gray);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size.
    // Shrinking 109 by 20 to 108 by 19 keeps those edges inside the widget, where they would
    // otherwise be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TDocumentImage::mouseReleaseEvent(QMouseEvent* event)
{
    TImage::mouseReleaseEvent(event);
    // Only the left button counts as a click, so a right click opens the box's menu without also
    // starting the click action.
    if (event->button() == Qt::LeftButton && OnClick)
        vcl::CallFromQt([this] { OnClick(this); });
}

// Makes a fixed label that can be clicked to reach PageLabelClick. The label and its design text
// are appended together, because designTexts_ is read by the index of pageLabels_; adding to one
// list alone would pair later labels with the wrong texts.
TWinLabel* TDocumentForm::PlaceLabel(const char16_t* name, const vcl::TBounds& bounds, int fontPixels,
                                     const UnicodeString& text, const UnicodeString& hint, bool fixedPitch)
{
    auto* label = vcl::Place<TWinLabel>(PagePanel, bounds);
    label->setObjectName(QString::fromUtf16(name));
    label->SetColor(clWhite);
    label->SetFont(PageFont(fixedPitch ? kFixedFace : kPGothicFace, fontPixels));
    label->SetCaption(text);
    label->SetLayout(tlCenter);
    // The hint names the label's role in the tooltip and is also handed over as its no-caption
    // text, in 9-pixel type. Labels such as the year mark pass an empty hint and get neither.
    if (!hint.isEmpty()) {
        label->setToolTip(hint);
        label->SetNoCaption(hint);
        label->SetNoCaptionDraw(true);
        label->SetNoCaptionFont(vcl::PixelFont(kPGothicFace, 9, clGray));
    }
    label->OnClick = [this](QObject* s) { PageLabelClick(s); };
    pageLabels_.push_back(label);
    designTexts_.push_back(text);
    return label;
}

// Makes a typed field: grey at rest, yellow while it has the focus. Frame, margins and padding are
// all removed because the boxes are hardly taller than their text; the year field is 11 pixels
// high with an 11-pixel font.
TEdit* TDocumentForm::PlaceField(const char16_t* name, const vcl::TBounds& bounds, int fontPixels, int maxLength,
                                 bool bold)
{
    auto* edit = vcl::Place<TEdit>(PagePanel, bounds);
    edit->setObjectName(QString::fromUtf16(name));
    TFont font = vcl::PixelFont(kPGothicFace, fontPixels);
    font.Qt.setBold(bold);
    edit->setFont(font.Qt);
    edit->setFrame(false);
    edit->setTextMargins(0, 0, 0, 0);
    edit->setStyleSheet(u"QLineEdit{border:none;padding:0px;background:rgb(221,221,221);}"
                        u"QLineEdit:focus{background:rgb(255,255,128);}"_s);
    // A maxLength of 0 sets no limit here, as for the subject and the amount.
    if (maxLength > 0)
        edit->SetMaxLength(maxLength);
    ConnectFieldKeys(edit);
    return edit;
}

// Makes a bordered figure box, aligned right like the figures in the grid. Unlike PlaceField it
// does not call ConnectFieldKeys; BuildPage gives these boxes their own key, change and exit
// handlers.
TBorderEdit* TDocumentForm::PlaceTotal(const char16_t* name, const vcl::TBounds& bounds)
{
    auto* box = vcl::Place<TBorderEdit>(PagePanel, bounds);
    vcl::JoinTabOrder(*box);
    box->setObjectName(QString::fromUtf16(name));
    box->SetFont(vcl::PixelFont(kPGothicFace, 12));
    box->SetAlignment(taRightJustify);
    box->SetBorderDraw(true);
    box->SetBorderColor(clGray);
    box->SetColor(clWhite);
    return box;
}

TDocumentShape* TDocumentForm::PlaceShape(const vcl::TBounds& bounds)
{
    return vcl::Place<TDocumentShape>(PagePanel, bounds);
}

void TDocumentForm::BuildControls()
{
    setObjectName(u"DocumentForm"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetCaption(u"文書作成"_s);
    // Page size plus an 8-pixel margin: 400 + 476 + 8 = 884 wide and 44 + 674 + 8 = 726 high. This
    // has to come before CloseBtn, which is placed from width().
    resize(kPageLeft + 476 + 8, kPageTop + 674 + 8);

    auto toolButton = [this](int left, int width, const QString& caption) {
        auto* b = vcl::Place<TButton>(this, {left, 6, width, 30}, caption);
        return b;
    };
    auto kind = [this](int left, const QString& caption) {
        auto* b = vcl::Place<TSpeedButton>(this, {left, 6, 60, 30}, caption);
        // The three kind buttons share one non-zero group, so pressing one releases the others.
        b->SetGroupIndex(1);
        b->OnClick = [this](QObject* s) { KindBtnClick(s); };
        return b;
    };
    BillBtn = kind(6, u"請求書"_s);
    DeliveredBtn = kind(68, u"納品書"_s);
    EstimateBtn = kind(130, u"見積書"_s);
    PrintBtn = toolButton(200, 60, u"印刷"_s);
    PdfBtn = toolButton(262, 70, u"PDF保存"_s);
    NewBtn = toolButton(342, 70, u"新規作成"_s);
    SaveBtn = toolButton(414, 60, u"保存"_s);
    CompanyInfoBtn = toolButton(476, 70, u"自社情報"_s);
    PaperLabel = vcl::Place<TLabel>(this, {560, 14, 30, 16}, u"用紙"_s);
    A4RBtn = vcl::Place<TRadioButton>(this, {592, 12, 64, 20}, u"A4縦"_s);
    B5RBtn = vcl::Place<TRadioButton>(this, {658, 12, 64, 20}, u"B5縦"_s);
    A4RBtn->SetChecked(true);
    // Placed from the right edge: 884 - 76 = 808, and with its width of 70 it ends 6 pixels short
    // of the window's side.
    CloseBtn = toolButton(width() - 76, 70, u"閉じる"_s);
    // Printing and PDF output share PrintBtnClick; the button passed as Sender is what differs
    // between the two calls.
    PrintBtn->OnClick = [this](QObject* s) { PrintBtnClick(s); };
    PdfBtn->OnClick = [this](QObject* s) { PrintBtnClick(s); };
    NewBtn->OnClick = [this](QObject* s) { NewBtnClick(s); };
    SaveBtn->OnClick = [this](QObject* s) { SaveBtnClick(s); };
    CompanyInfoBtn->OnClick = [this](QObject* s) { CompanyInfoBtnClick(s); };
    CloseBtn->OnClick = [this](QObject*) { Close(); };

    BuildHistory();
    BuildPage();
}

void TDocumentForm::BuildHistory()
{
    HistListView = new QTreeWidget(this);
    HistListView->setObjectName(u"HistListView"_s);
    HistListView->setGeometry(6, kPageTop, kPageLeft - 14, 674);
    HistListView->setColumnCount(3);
    HistListView->setHeaderLabels({u"日付"_s, u"客先名"_s, u"件名"_s});
    // The columns take 75 + 100 + 210 = 385 of the list's 386 pixels, so widening one means
    // narrowing another.
    HistListView->setColumnWidth(0, 75);
    HistListView->setColumnWidth(1, 100);
    HistListView->setColumnWidth(2, 210);
    HistListView->setRootIsDecorated(false);
    HistListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistListView->setSelectionMode(QAbstractItemView::SingleSelection);
    HistListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistListView->setStyleSheet(u"QTreeWidget{background:rgb(232,232,232);}"
                                u"QTreeWidget::item:selected{background:rgb(166,202,240);color:black;}"_s);
    // A tree's header does not report clicks until its sections are made clickable. Qt's own
    // sorting is not used: HistListViewColumnClick sorts the records and refills the list.
    HistListView->header()->setSectionsClickable(true);
    HistListView->setContextMenuPolicy(Qt::CustomContextMenu);
    HistMenu = new QMenu(this);
    CopyMenu = HistMenu->addAction(u"コピー(&C)"_s);
    DeleteMenu = HistMenu->addAction(u"削除(&D)"_s);
    vcl::ConnectHandler(HistListView, &QTreeWidget::itemClicked, this,
                        [this](QTreeWidgetItem* item, int) { HistListViewClick(item); });
    vcl::ConnectHandler(HistListView->header(), &QHeaderView::sectionClicked, this,
                        [this](int column) { HistListViewColumnClick(column); });
    vcl::ConnectHandler(HistListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The row under the pointer becomes current before the menu opens, because CopyMenuClick
        // and DeleteMenuClick work on currentItem(). Empty space gives no item and no menu. The
        // position is in viewport coordinates, so the viewport does the mapping; the list itself
        // would be off by its header.
        if (QTreeWidgetItem* item = HistListView->itemAt(at)) {
            HistListView->setCurrentItem(item);
            HistMenu->popup(HistListView->viewport()->mapToGlobal(at));
        }
    });
    vcl::ConnectHandler(CopyMenu, &QAction::triggered, this, [this] { CopyMenuClick(CopyMenu); });
    vcl::ConnectHandler(DeleteMenu, &QAction::triggered, this, [this] { DeleteMenuClick(DeleteMenu); });
}

void TDocumentForm::BuildPage()
{
    PagePanel = new QWidget(this);
    PagePanel->setObjectName(u"PagePanel"_s);
    PagePanel->setGeometry(kPageLeft, kPageTop, 476, 674);
    // A plain child widget does not paint its palette's window colour unless this is set, and the
    // page would show the form's background.
    PagePanel->setAutoFillBackground(true);
    QPalette white = PagePanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    PagePanel->setPalette(white);

    BillLabel = PlaceLabel(u"BillLabel", {24, 13, 289, 23}, 24, u"請 求 書"_s, u"書類表題"_s, true);
    YearEdit = PlaceField(u"YearEdit", {336, 27, 29, 11}, 11, 4);
    YearLabel = PlaceLabel(u"YearLabel", {364, 27, 15, 11}, 11, u"年"_s, {});
    MonthEdit = PlaceField(u"MonthEdit", {380, 27, 18, 11}, 11, 2);
    MonthLabel = PlaceLabel(u"MonthLabel", {397, 27, 15, 11}, 11, u"月"_s, {});
    DayEdit = PlaceField(u"DayEdit", {415, 27, 18, 11}, 11, 2);
    DayLabel = PlaceLabel(u"DayLabel", {433, 27, 15, 11}, 11, u"日"_s, {});
    PlaceShape({23, 38, 427, 2});
    NumberLabel = PlaceLabel(u"NumberLabel", {280, 52, 41, 9}, 11, u"No."_s, {});
    NoEdit = PlaceField(u"NoEdit", {316, 50, 131, 12}, 12, 40);
    NoEdit->SetAlignment(taRightJustify);
    PlaceShape({280, 63, 170, 2});
    NameEdit = PlaceField(u"NameEdit", {24, 65, 197, 14}, 15, 40, true);
    HonorificTitleLabel = PlaceLabel(u"HonorificTitleLabel", {225, 65, 30, 15}, 15, u"様"_s, u"敬称"_s);
    PlaceShape({23, 80, 229, 2});
    RequestLabel = PlaceLabel(u"RequestLabel", {25, 83, 145, 9}, 9, u"下記の通りご請求申し上げます"_s, u"用件"_s);
    CompanyNameLabel = PlaceLabel(u"CompanyNameLabel", {269, 75, 185, 13}, 11, u"株式会社サンプル商事"_s, u"自社名"_s);
    PersonLabel = PlaceLabel(u"PersonLabel", {269, 90, 185, 11}, 11, u"代表取締役　見本太郎"_s, u"代表者"_s);
    ZipCodeLabel = PlaceLabel(u"ZipCodeLabel", {269, 102, 185, 11}, 11, u"〒000-0000"_s, u"郵便番号"_s);
    AddressLabel1 = PlaceLabel(u"AddressLabel1", {269, 114, 185, 11}, 11, u"東京都千代田区見本町1-2-3"_s, u"住所１"_s);
    AddressLabel2 = PlaceLabel(u"AddressLabel2", {269, 126, 185, 11}, 11, u"見本ビル5F"_s, u"住所２"_s);
    TELLabel = PlaceLabel(u"TELLabel", {353, 138, 101, 11}, 11, u"TEL 00-0000-0000"_s, u"電話番号"_s);
    FAXLabel = PlaceLabel(u"FAXLabel", {353, 150, 101, 11}, 11, u"FAX 00-0000-0001"_s, u"FAX番号"_s);
    // These lines share a right edge at 454, as 269 + 185 and 353 + 101, so right alignment lines
    // up texts of different lengths there.
    for (TWinLabel* l : {CompanyNameLabel, PersonLabel, ZipCodeLabel, AddressLabel1, AddressLabel2, TELLabel, FAXLabel})
        l->SetAlignment(taRightJustify);
    TitleLabel = PlaceLabel(u"TitleLabel", {23, 151, 50, 13}, 13, u"御件名"_s, u"件名ラベル"_s);
    ItemEdit = PlaceField(u"ItemEdit", {72, 148, 278, 15}, 16, 0);
    PlaceShape({23, 165, 327, 2});
    // Both stamp boxes open the same StampMenu, whose actions cannot tell where it was opened. The
    // box is therefore noted in menuImage_ before the popup, and the actions pass that on to
    // StampImageClick or ClearImage.
    auto stamp = [this](const char16_t* name, int left) {
        auto* image = vcl::Place<TDocumentImage>(PagePanel, {left, 168, 42, 46});
        image->setObjectName(QString::fromUtf16(name));
        image->setContextMenuPolicy(Qt::CustomContextMenu);
        image->OnClick = [this, image](QObject*) { StampImageClick(image); };
        vcl::ConnectHandler(image, &QWidget::customContextMenuRequested, this, [this, image](const QPoint& at) {
            menuImage_ = image;
            StampMenu->popup(image->mapToGlobal(at));
        });
        return image;
    };
    StampImage1 = stamp(u"StampImage1", 371);
    // Starts at 412 while the first box ends at 371 + 42 = 413, so the two share one pixel column.
    StampImage2 = stamp(u"StampImage2", 412);
    ChargedAmountLabel = PlaceLabel(u"ChargedAmountLabel", {23, 197, 84, 15}, 15, u"ご請求金額"_s, u"金額ラベル"_s);
    MoneyEdit = PlaceField(u"MoneyEdit", {105, 188, 204, 24}, 24, 0, true);
    MoneyEdit->SetAlignment(taRightJustify);
    PlaceShape({22, 213, 301, 2});
    UnitLabel = PlaceLabel(u"UnitLabel", {379, 218, 75, 9}, 9, u"単位:円"_s, u"単位"_s);
    UnitLabel->SetAlignment(taRightJustify);

    Grid = vcl::Place<XnsGrid>(PagePanel, {23, 229, 437, 300});
    Grid->setObjectName(u"Grid"_s);
    Grid->setFont(vcl::PixelFont(kPGothicFace, 12).Qt);
    Grid->SetColCount(Tavrel::kDocumentColumns);
    // One row more than the item lines, for the headings in row 0; items start at row 1. With 14
    // item lines, 15 rows of 20 pixels fill the grid's 300, which is why the scroll bars can be
    // off.
    Grid->SetRowCount(Tavrel::kDocumentItemRows + 1);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(0);
    Grid->SetLeftCol(0);
    Grid->SetOptions(Grid->Options() & ~goRangeSelect);
    Grid->SetSelectCellColor(clWhite);
    Grid->SetDefaultRowHeight(20);
    Grid->SetFixedColor(clWhite);
    Grid->SetCellBorderColor(clGray);
    Grid->SetActiveCellColor(clWhite); // light cyan while focused
    Grid->OnEnter = [this](QObject* s) { GridEnter(s); };
    Grid->OnExit = [this](QObject* s) { GridExit(s); };
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->CanEdit = true;
    // Columns 0 and 1 hold text and the rest decimals. GridColumnNames() must supply a heading for
    // every one of the kDocumentColumns columns.
    for (int c = 0; c < Tavrel::kDocumentColumns; ++c) {
        static_cast<void>(Grid->SetColumnType(c, c >= 2 ? cstDecimal : cstText, true));
        Grid->SetCells(c, 0, Tavrel::GridColumnNames()[c]);
    }
    Grid->OnDispCellStr = [this](QObject* s, int r, int c, UnicodeString& t) { GridDispCellStr(s, r, c, t); };
    Grid->OnStartEdit = [this](QObject* s, int r, int c, UnicodeString& t, TImeMode& m) { GridStartEdit(s, r, c, t, m); };
    Grid->OnAfterEdit = [this](QObject* s, int r, int c, UnicodeString& t) { GridAfterEdit(s, r, c, t); };
    // This event passes column before row, while the display and edit events above pass row before
    // column. All are plain ints, so a mix-up would compile unnoticed.
    Grid->OnSetEditText = [this](QObject* s, int c, int r, const UnicodeString& v) { GridSetEditText(s, c, r, v); };
    Grid->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) { GridMouseDown(s, b, sh, x, y); };
    Grid->OnKeyDown = [this](QObject* s, Word& k, TShiftState sh) { GridKeyDown(s, k, sh); };
    // Headings are centred, column 1 is left-aligned and the other cells are right-aligned: row 0,
    // column 1 is centred because the row is tested first, while row 3, column 0 goes right.
    Grid->OnCellAttr = [](QObject*, int row, int col, TColor&, int&, StrPosX& x, StrPosY& y, std::int16_t&, int&, int&,
                          int&, int&, std::int16_t&, int&) {
        x = row == 0 ? spCenter : col == 1 ? spLeft : spRight;
        y = spMiddle;
    };

    // The outline is placed before its label because later siblings lie on top; the other way
    // round the outline would cover the label and take its clicks.
    auto box = [this](const char16_t* name, int top, int labelTop, const QString& text, const QString& hint) {
        PlaceShape({278, top, 109, 20});
        TWinLabel* label = PlaceLabel(name, {280, labelTop, 102, 12}, 12, text, hint);
        label->SetAlignment(taCenter);
        return label;
    };
    // The three boxes are 20 high but step by 19, at 528, 547 and 566, so neighbours share a
    // border line. Likewise the outlines end at 278 + 109 = 387 and the figure boxes start at 386.
    SubTotalLabel = box(u"SubTotalLabel", 528, 533, u"小　計"_s, u"小計ラベル"_s);
    SubTotalLabel->resize(101, 12);
    SubtotalEdit = PlaceTotal(u"SubtotalEdit", {386, 528, 68, 20});
    TaxLabel = box(u"TaxLabel", 547, 551, u"消費税"_s, u"消費税"_s);
    TaxEdit = PlaceTotal(u"TaxEdit", {386, 547, 68, 20});
    TotalLabel = box(u"TotalLabel", 566, 569, u"合計金額"_s, u"合計金額"_s);
    TotalEdit = PlaceTotal(u"TotalEdit", {386, 566, 68, 20});
    NoteLabel = PlaceLabel(u"NoteLabel", {23, 599, 430, 9}, 9, u"備考："_s, u"備考"_s);
    PlaceShape({23, 612, 431, 1});
    TransferLabel1 = PlaceLabel(u"TransferLabel1", {23, 622, 320, 11}, 11, u"振込先：見本銀行　本店　普通 0000000"_s, u"振込先１"_s);
    TransferLabel2 = PlaceLabel(u"TransferLabel2", {23, 636, 320, 10}, 11, u"口座名義：カ）サンプルショウジ"_s, u"振込先２"_s);

    LogoPanel = new QWidget(PagePanel);
    LogoPanel->setObjectName(u"LogoPanel"_s);
    LogoPanel->setGeometry(logoDesign_.x(), logoDesign_.y(), 70, 35);
    LogoImage = new TDocumentImage(LogoPanel);
    LogoImage->setObjectName(u"LogoImage"_s);
    LogoImage->setGeometry(0, 0, 70, 35);
    LogoImage->setContextMenuPolicy(Qt::CustomContextMenu);
    LogoImage->OnClick = [this](QObject*) { LogoImageClick(); };
    vcl::ConnectHandler(LogoImage, &QWidget::customContextMenuRequested, this,
                        [this](const QPoint& at) { LogoMenu->popup(LogoImage->mapToGlobal(at)); });

    // Both actions use menuImage_, which is null until a stamp box has opened the menu; opening it
    // elsewhere would need the box set first.
    StampMenu = new QMenu(this);
    vcl::ConnectHandler(StampMenu->addAction(u"印影画像の設定"_s), &QAction::triggered, this,
                        [this] { StampImageClick(menuImage_); });
    vcl::ConnectHandler(StampMenu->addAction(u"印影画像の解除"_s), &QAction::triggered, this,
                        [this] { ClearImage(menuImage_); });
    LogoMenu = new QMenu(this);
    vcl::ConnectHandler(LogoMenu->addAction(u"ロゴ画像の設定"_s), &QAction::triggered, this, [this] { LogoImageClick(); });
    vcl::ConnectHandler(LogoMenu->addAction(u"ロゴ画像の解除"_s), &QAction::triggered, this,
                        [this] { ClearImage(LogoImage); });
    vcl::ConnectHandler(LogoMenu->addAction(u"ロゴ画像の移動"_s), &QAction::triggered, this, [this] { StartLogoMove(); });

    for (TEdit* date : {YearEdit, MonthEdit, DayEdit})
        date->OnDblClick = [this](QObject* s) { DateEditDblClick(s); };
    MoneyEdit->OnEnter = [this](QObject* s) { MoneyEditEnter(s); };
    MoneyEdit->OnExit = [this](QObject* s) { MoneyEditExit(s); };
    // The handlers capture the box pointer by value, since they run long after the loop variable
    // is gone.
    for (TBorderEdit* total : {SubtotalEdit, TaxEdit, TotalEdit}) {
        // Figures only: no input method, so that digits arrive as the keys typed them.
        total->Edit()->setAttribute(Qt::WA_InputMethodEnabled, false);
        total->OnExit = [this, total](QObject*) { TotalBoxExit(total); };
        total->OnKeyPress = [](QObject*, char16_t& k) {
            // Digits, comma, minus and point pass, as do control characters such as Backspace
            // (0x08), without which the text could not be corrected. Return, letters and
            // full-width digits are set to 0, which drops the key.
            const bool pass = (k >= u'0' && k <= u'9') || k == u',' || k == u'-' || k == u'.' || (k < 0x20 && k != u'\r');
            if (!pass)
                k = 0;
        };
        // The boxes change both by typing and when computed figures are shown. Code that writes to
        // them must have computing_ set, or its own figures would come back through
        // TotalBoxChanged as if the person had typed them.
        total->OnChange = [this, total](QObject*) {
            if (!computing_)
                TotalBoxChanged(total);
        };
    }
    // The page is walked as it is filled in: date, number, customer, subject, amount, items, totals.
    int order = 0;
    // The place in this list is the tab position: YearEdit gets 0, Grid 7 and TotalEdit 10. A new
    // page field has to be entered here to take its turn. The list's type is spelled out because
    // the pointers are of different classes and none could be deduced.
    for (QWidget* field : std::initializer_list<QWidget*>{YearEdit, MonthEdit, DayEdit, NoEdit, NameEdit, ItemEdit,
                                                          MoneyEdit, Grid, SubtotalEdit, TaxEdit, TotalEdit})
        vcl::SetTabOrderOf(*field, order++);
}
