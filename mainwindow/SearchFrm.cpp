#include "mainwindow/SearchFrm.h"

TSearchForm* SearchForm = nullptr;

TSearchForm::TSearchForm(QWidget* parent) : TForm(parent) {}

void TSearchForm::SetStockPlaceList() {}

void TSearchForm::SetMasterData() {}
