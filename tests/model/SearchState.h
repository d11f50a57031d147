#pragma once
// Puts the current condition, the folder list and selection and the stock list's sort and
// child-folder settings aside for one test, starts them empty and puts them back after.
#include "model/Globals.h"

namespace search_testing {

class ScopedSearchState {
public:
    ScopedSearchState()
        : srchs_(Srchs), readFailure_(SrchsReadFailure), folders_(StockFolderList), selected_(SelectStockFolder), color_(ColorInf), rate_(RateInf),
          sort_(SortStockList), gridSort_(GridSortStockList)
    {
        Srchs = ClsSrchCond{};
        SrchsReadFailure.clear();
        StockFolderList.clear();
        SelectStockFolder.Clear();
        ColorInf = ColorStru{};
        RateInf = RateStru{};
        SortStockList = SortStru{};
        GridSortStockList = GridSortStru{};
    }
    ~ScopedSearchState()
    {
        Srchs = srchs_;
        SrchsReadFailure = readFailure_;
        StockFolderList = folders_;
        SelectStockFolder = selected_;
        ColorInf = color_;
        RateInf = rate_;
        SortStockList = sort_;
        GridSortStockList = gridSort_;
    }
    ScopedSearchState(const ScopedSearchState&) = delete;
    ScopedSearchState& operator=(const ScopedSearchState&) = delete;

private:
    ClsSrchCond srchs_;
    UnicodeString readFailure_;
    std::vector<ClsStockFolderData> folders_;
    ClsFolderSelection selected_;
    ColorStru color_;
    RateStru rate_;
    SortStru sort_;
    GridSortStru gridSort_;
};

// A folder entry as the folder list holds it.
inline ClsStockFolderData Folder(int id, int parent, const QString& searchId = {}, const QString& name = {})
{
    ClsStockFolderData f;
    f.ID = id;
    f.PARENT = parent;
    f.VIRTUAL = searchId;
    f.NAME = name.isEmpty() ? QStringLiteral("F%1").arg(id) : name;
    return f;
}

} // namespace search_testing
