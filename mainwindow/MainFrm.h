#pragma once
// The stock list window of the open project: shown modally by the project window's open
// command for each opened project.
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImageList.h"

class TSpeedButton;
class XnsGrid;

class TMainForm : public TForm {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    XnsGrid* StockGrid = nullptr;

    // The four saved searches and the all search: one exclusive group of down-buttons,
    // named so that the project option SRCHBUTTON can name the pressed one.
    TSpeedButton* OrgSrchBtn00 = nullptr;
    TSpeedButton* OrgSrchBtn01 = nullptr;
    TSpeedButton* OrgSrchBtn02 = nullptr;
    TSpeedButton* OrgSrchBtn03 = nullptr;
    TSpeedButton* AllSrchBtn = nullptr;

    // The stocktaking check pictures of the list: 0 checked, 1 not checked; and their IDs
    // in the grid, set when a project loads.
    TImageList ChkImgList;
    int CheckOffImageId = -1;
    int CheckOnImageId = -1;

    // Rebuilds the grid's header texts, column types and widths from the column settings.
    void SetTitlePart();
    // Fills the grid from the rows of the current list.
    void SetGridFromStockDataList();
};

extern TMainForm* MainForm;
