#include "mainwindow/StockFolderFrm.h"

TStockFolderForm* StockFolderForm = nullptr;

TStockFolderForm::TStockFolderForm(QWidget* parent) : TForm(parent) {}
