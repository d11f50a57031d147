#include "mainwindow/StockFolderFrm.h"

TStockFolderForm* StockFolderForm = nullptr;

TStockFolderForm::TStockFolderForm(QWidget* parent) : TForm(parent) {}

void TStockFolderForm::MakeFolderSetTab() {}

void TStockFolderForm::MakeProjectTree() {}

bool TStockFolderForm::SelectFolderSetTab(const UnicodeString&) { return false; }

bool TStockFolderForm::SelectFolderIDNode(nsLong) { return false; }

void TStockFolderForm::SelectRootNode() {}
