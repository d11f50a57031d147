// The main road end to end: a project created from the template through the project window,
// opened, one goods warehoused and partly shipped through the real forms, logged out, opened
// again, and the file read back by the sqlcipher shell. Each modal form is driven from the
// modal seam, each box answered by the responder.
#include "app/AddAnkenFrm.h"
#include "app/ManageFrm.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "foundation/dao/ProjectPassword.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "movements/DeliveryFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/KeyWalk.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;
using testing_support::TempFolder;

class MainRoad : public testing_support::ProjectWindowFixture {
protected:
    TempFolder folder_;
    TempFolder backup_;
    ScopedSeam<Tavrel::AnkenTemplateSource> template_{Tavrel::SetAnkenTemplateSource,
                                                      [] { return testing_support::TemplateFolder(); }};
    // The start-up backup program is recorded, not run.
    ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter,
                                               [](const shell::StartRequest&) { return true; }};
};

// Types as a person does, into the control with the focus.
void Type(QWidget* control, const QString& text)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus();
    QTest::keyClicks(control, text);
}

int StockCol(int id)
{
    const int col = DSets[static_cast<std::size_t>(id)].GridCol;
    EXPECT_GE(col, 0) << "column " << id << " shown";
    return col;
}

// The stock list's row of the goods, -1 when none.
int StockRow(const QString& goods)
{
    for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
        if (MainForm->StockGrid->GetDispCellStr(row, StockCol(dfGoodsTurn)) == goods)
            return row;
    return -1;
}

QString StockCell(int row, int id)
{
    return MainForm->StockGrid->GetDispCellStr(row, StockCol(id));
}

// The kind and running 在庫数 of each row of a history grid, top to bottom.
QStringList Balances(XnsGrid& grid)
{
    const int kind = OSets[static_cast<std::size_t>(ofKind)].GridCol;
    const int balance = OSets[static_cast<std::size_t>(ofStockCount)].GridCol;
    QStringList texts;
    for (int row = 2; row < grid.RowCount(); ++row)
        texts << grid.ReadCell(row, kind) + u' ' + grid.ReadCell(row, balance);
    return texts;
}

// The same of the docked form's history, with the reference shown as the 参照 button shows it.
QStringList HistoryBalances(int stockRow)
{
    MainForm->StockGrid->SetRow(stockRow);
    if (!MainForm->StockRefBtn->Down())
        MainForm->StockRefBtn->click();
    else
        MainForm->DispSelRowStockInf();
    // The history follows the reference on a timer, as a person's pause would let it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
    EXPECT_FALSE(WarehousingForm->ShipmentGrid->isHidden());
    return Balances(*WarehousingForm->ShipmentGrid);
}

TEST_F(MainRoad, CreateOpenWarehouseShipLogOutOpenAgainAndReadTheFile)
{
    Tavrel::SaveBackupDir(backup_.Path());
    Tavrel::SaveIntervalOfBackup(Tavrel::LoadIntervalOfBackup(), 0);
    const QString project = folder_.File(u"ROAD"_s);
    ScriptedBoxes boxes;
    ScriptedModal modal;

    // The project window's create command, from the template.
    modal.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        form.SymbolEdit->SetText(u"ROAD"_s);
        form.NameEdit->SetText(u"本線"_s);
        form.PrjPosEdit->SetText(project);
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    ASSERT_NE(ManageForm->SelectedAnken(), nullptr);
    ASSERT_EQ(ManageForm->SelectedAnken()->symbol, u"ROAD"_s);
    ASSERT_TRUE(QFileInfo(project + u"/tvpro.mdb"_s).isFile());

    // First opening: warehouse 10 at 600, ship 3 at 1,000, log out.
    bool ran = false;
    modal.On<TMainForm>([&](TMainForm&) {
        ran = true;
        MainForm->show(); // as its modal showing does
        EXPECT_EQ(SelectAnken->DIR, project);
        MainForm->WarehousingBtn->click();
        TWarehousingForm& w = *WarehousingForm;
        // A new project has no goods number to follow: the first is typed.
        Type(w.GoodsTurnEdit, u"A0001"_s);
        w.TradeNameEdit->SetText(u"万年筆"_s);
        Type(w.StockingFeeEdit, u"600"_s);
        w.NStockEdit->Clear();
        Type(w.NStockEdit, u"10"_s);
        boxes.Answer(vcl::IDYES);
        w.WarehousingManagementBtn->click();
        EXPECT_EQ(boxes.Last().text, u"品番[A0001] 商品名[万年筆]を入庫してもよろしいですか"_s);

        const int row = StockRow(u"A0001"_s);
        ASSERT_GE(row, 2);
        EXPECT_EQ(StockCell(row, dfStockCount), u"10"_s);
        EXPECT_EQ(StockCell(row, dfCost), u"660"_s);
        EXPECT_EQ(StockCell(row, dfStockAmount), u"6,600"_s);
        EXPECT_EQ(MainForm->StockGrid->GetCells(StockCol(dfStockCount), 1), u"10"_s);
        EXPECT_EQ(MainForm->StockGrid->GetCells(StockCol(dfStockAmount), 1), u"6,600"_s);

        MainForm->StockGrid->SetRow(row);
        modal.On<TDeliveryForm>([&](TDeliveryForm& d) {
            testing_support::TypeInto(d.SalesNumberEdit, u"3"_s);
            testing_support::TypeInto(d.SellingPriceEdit, u"1000"_s);
            boxes.Answer(vcl::IDYES);
            d.ShipmentManagementBtn->click();
        });
        MainForm->ShipmentBtn->click();
        const int after = StockRow(u"A0001"_s);
        ASSERT_GE(after, 2);
        EXPECT_EQ(StockCell(after, dfStockCount), u"7"_s);
        EXPECT_EQ(HistoryBalances(after), (QStringList{u"入庫 10"_s, u"出庫 7"_s}));
        QStringList shipmentReference;
        modal.On<TDeliveryForm>([&](TDeliveryForm& d) {
            shipmentReference = Balances(*d.ShipmentGrid);
            d.CancelBtn->click();
        });
        MainForm->ShipmentReferenceBtn->click();
        EXPECT_EQ(shipmentReference, (QStringList{u"入庫 10"_s, u"出庫 7"_s}));
        MainForm->EndBtn->click();
    });
    ManageForm->RunBtn->click();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(ManageForm->isVisible());

    // Second opening: the same project, its row and history, the next goods number.
    ran = false;
    modal.On<TMainForm>([&](TMainForm&) {
        ran = true;
        MainForm->show(); // as its modal showing does
        EXPECT_EQ(SelectAnken->DIR, project);
        const int row = StockRow(u"A0001"_s);
        ASSERT_GE(row, 2);
        EXPECT_EQ(StockCell(row, dfTradeName), u"万年筆"_s);
        EXPECT_EQ(StockCell(row, dfStockCount), u"7"_s);
        // 出庫数 is not among the list's default columns: the row's record holds it.
        const ClsStockData* record = Stock.GetStockDataFromGoodsTurn(u"A0001"_s);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->出庫数.value, 3);
        EXPECT_EQ(HistoryBalances(row), (QStringList{u"入庫 10"_s, u"出庫 7"_s}));
        MainForm->WarehousingBtn->click();
        EXPECT_EQ(WarehousingForm->GoodsTurnEdit->Text(), u"A0002"_s);
        WarehousingForm->CancelBtn->click();
        MainForm->EndBtn->click();
    });
    ManageForm->RunBtn->click();
    ASSERT_TRUE(ran);

    // The file read by the independent shell, given the key.
    QString key = Tavrel::GetProjectDBPassword();
    key.replace(u'\'', u"''"_s);
    QProcess shell;
    shell.start(u"sqlcipher"_s, {u"-batch"_s, u"-list"_s, project + u"/tvpro.mdb"_s});
    ASSERT_TRUE(shell.waitForStarted());
    shell.write((u"PRAGMA key = '"_s + key + u"';\n"
                 u"SELECT 'stock',品番,商品名,在庫数,出庫数 FROM 在庫データ;\n"
                 u"SELECT 'in',品番,入庫数 FROM 入庫履歴;\n"
                 u"SELECT 'out',品番,出庫数 FROM 販売データ;\n"_s)
                    .toUtf8());
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeAll(u"ok"_s); // what newer shells print for the key
    EXPECT_EQ(lines, (QStringList{u"stock|A0001|万年筆|7|3"_s, u"in|A0001|10"_s, u"out|A0001|3"_s}));
}

} // namespace
