#pragma once
// The warehousing form with a history to show: movements written through the model, the
// main list's selected row played by a link, and the grid pressed with the mouse.
#include "model/FldDef.h"
#include "tests/movements/WarehousingProject.h"

#include <array>

class ClsStockData;

namespace warehousing_testing {

class WarehousingFormHistoryProject : public WarehousingProject {
protected:
    void SetUp() override;
    void TearDown() override;

    // A warehousing-side row (kind 0 warehousing, 1 take-back, 4 stocktaking, 5 composition,
    // 8 components returned) and a shipment-side row (2 shipment, 3 return, 6 division, 7
    // component), each at 09:00 on its date.
    static void Warehouse(const QString& goodsTurn, const QString& date, double count, int kind = 0);
    static void Ship(const QString& goodsTurn, const QString& date, double count, int kind = 2,
                     double grossProfit = 0.0);

    // Selects the goods number in the main list, shows it in the form as the list does and
    // lets the history load.
    ClsStockData* ShowRow(const QString& goodsTurn);
    // Lets a pending history load run.
    void WaitForHistory() const;

    // The grid column of a history column and the texts of its data rows.
    static int Col(OFldDef id);
    QStringList Column(OFldDef id) const;
    // Scrolls a cell into view and clicks it.
    void ClickCell(int column, int row, Qt::MouseButton button = Qt::LeftButton) const;
    // Scrolls a cell into view and gives its rectangle in the viewport.
    QRect ShownCell(int column, int row) const;

    // What the form asked of the main window's 出庫参照, 出庫, 返品 and 取戻 buttons.
    using MainButtons = std::array<std::optional<bool>, 4>;
    std::vector<MainButtons> mainButtons_;
    ClsStockData* selected_ = nullptr;

private:
    std::optional<testing_support::ScopedSeam<Tavrel::MovementsLinks>> links_;
};

} // namespace warehousing_testing
