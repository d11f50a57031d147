// The barcode field finds the hand-warehoused pens by their goods ID in each of its modes,
// scanned as a keyboard-wedge reader types: the code, then Enter.
#include "mainwindow/MainFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingFrm.h"
#include "controls/XnsSrchItemEdit.h"
#include "platform/vcl/Buttons.h"
#include "tests/shopday/ShopDay.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

void Press(TSpeedButton* button)
{
    if (!button->Down())
        button->click();
}

void Scan(const QString& code)
{
    MainForm->BarCodeEdit->setFocus();
    MainForm->BarCodeEdit->selectAll();
    QTest::keyClicks(MainForm->BarCodeEdit, code);
    QTest::keyClick(MainForm->BarCodeEdit, Qt::Key_Return);
}

} // namespace

void ShopDay::ScanInEveryMode()
{
    const struct {
        const char* name;
        TSpeedButton* TMainForm::*mode;
        QString shown; // the window that opened for the scanned row, with its goods number
    } modes[] = {
        {"warehousing", &TMainForm::BarWarehousingBtn, u"在庫追加:B-001"_s},
        {"take-back", &TMainForm::BarShipmentReturnBtn, u"TReturnForm:B-001"_s},
        {"stocktaking", &TMainForm::BarInventoryBtn, u"TInventoryForm:B-001"_s},
        {"shipment", &TMainForm::BarShipmentBtn, u"TDeliveryForm:B-001"_s},
        {"return", &TMainForm::BarWareHousingReturnBtn, u"TDeliveryForm:B-001"_s},
    };
    const QString book = One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='B-001'"_s);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        Tick();
        Press(MainForm->*m.mode);
        Press(MainForm->BarGoodsIDBtn);
        QString shown;
        modal_.On<TDeliveryForm>([&](TDeliveryForm& f) {
            shown = u"TDeliveryForm:"_s + f.GoodsTurn;
            f.CancelBtn->click();
        });
        modal_.On<TInventoryForm>([&](TInventoryForm& f) {
            shown = u"TInventoryForm:"_s + f.GoodsTurn;
            f.CancelBtn->click();
        });
        modal_.On<TReturnForm>([&](TReturnForm& f) {
            shown = u"TReturnForm:"_s + f.GoodsTurn;
            f.CancelBtn->click();
        });
        Scan(u"G-002"_s);
        if (MainForm->*m.mode == MainForm->BarWarehousingBtn) {
            // Warehousing opens the docked form on the row, ready to add stock.
            EXPECT_EQ(WarehousingForm->ManageMode, 4);
            shown = u"在庫追加:"_s + WarehousingForm->GoodsTurnEdit->Text();
            WarehousingForm->CancelBtn->click();
            EXPECT_EQ(WarehousingForm->ManageMode, 1);
        }
        EXPECT_EQ(shown, m.shown);
    }
    // Scans that were cancelled moved nothing.
    EXPECT_EQ(One(u"SELECT 在庫数 FROM 在庫データ WHERE 品番='B-001'"_s), book);
}

} // namespace shopday
