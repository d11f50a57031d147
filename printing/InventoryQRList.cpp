/*
 * Adapts the stock list report to stocktaking: the constructor sets paper, margins, title and the
 * hook that runs before printing, and the hook turns the dialog's columns into the items the base
 * report prints.
 */
#include "printing/InventoryQRList.h"

using namespace Qt::StringLiterals;

TInventoryQRListForm* InventoryQRListForm = nullptr;

TInventoryQRListForm::TInventoryQRListForm(QWidget* parent) : TStockListQRListForm(parent)
{
    setObjectName(u"InventoryQRListForm"_s);
    TQuickRep& rep = *StockQuickRep;
    rep.Page.PaperSize = A5;
    rep.Page.Orientation = poLandscape;
    rep.Page.TopMargin = rep.Page.BottomMargin = rep.Page.LeftMargin = rep.Page.RightMargin = 12.7;
    rep.ReportTitle = u"Tavrel(棚卸支援表)"_s;
    TitleLabel->Caption = u"棚卸支援表"_s;
    BreakOnEveryRoad = true;
    rep.OnBeforePrint = [this] { InventoryQuickRepBeforePrint(); };
}

TInventoryQRListForm::~TInventoryQRListForm() = default;

// Rebuilds the items from scratch, so preparing twice for one PDF does not double the columns. The
// base step comes last because it needs the finished list.
void TInventoryQRListForm::InventoryQuickRepBeforePrint()
{
    PrintItems.clear();
    for (const DFldStru& field : InventoryPrintItems) {
        StockListPrintStru item;
        item.IsPrint = field.IsDisp;
        item.FieldID = field.FieldID;
        item.DataType = field.DataType;
        item.FieldName = field.GetFieldName();
        item.DispName = field.GetDispName();
        item.Width = field.Width;
        PrintItems.push_back(item);
    }
    StockQuickRepBeforePrint();
}
