#include "mainwindow/MainFrm.h"

#include "controls/XnsGrid.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Place.h"

#include <QPainter>

using namespace Qt::StringLiterals;

TMainForm* MainForm = nullptr;

namespace {

constexpr int kSearchGroup = 1;

TSpeedButton* SearchButton(QWidget* parent, const char* name, int left, const UnicodeString& caption)
{
    auto* button = vcl::Place<TSpeedButton>(parent, {left, 4, 40, 45}, caption);
    button->setObjectName(QString::fromLatin1(name));
    button->SetGroupIndex(kSearchGroup);
    return button;
}

// A 13 x 13 check box picture, ticked or not.
TBitmap CheckPicture(bool ticked)
{
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, 12, 12);
    if (ticked) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(5, 9), QPoint(10, 3)}));
    }
    return TBitmap(image);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : TForm(parent)
{
    OrgSrchBtn00 = SearchButton(this, "OrgSrchBtn00", 4, u"1"_s);
    OrgSrchBtn01 = SearchButton(this, "OrgSrchBtn01", 46, u"2"_s);
    OrgSrchBtn02 = SearchButton(this, "OrgSrchBtn02", 88, u"3"_s);
    OrgSrchBtn03 = SearchButton(this, "OrgSrchBtn03", 130, u"4"_s);
    AllSrchBtn = SearchButton(this, "AllSrchBtn", 172, u"全検索"_s);
    StockGrid = vcl::Place<XnsGrid>(this, {0, 60, 800, 400});
    StockGrid->setObjectName(QStringLiteral("StockGrid"));
    ChkImgList.Add(CheckPicture(true));
    ChkImgList.Add(CheckPicture(false));
}

void TMainForm::SetTitlePart() {}

void TMainForm::SetGridFromStockDataList() {}
