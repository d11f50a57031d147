#include "mainwindow/SearchFrm.h"

TSearchForm* SearchForm = nullptr;

TSearchForm::TSearchForm(QWidget* parent) : TForm(parent) {}

void TSearchForm::SetStockPlaceList() {}

void TSearchForm::SetMasterData() {}

// The dialog's controls come with the detailed search; until then there is nothing to show.
void TSearchForm::UpdateSrchCondDisp(bool) {}
