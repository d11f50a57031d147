// A backup of the day's project from the project window, restored under a new symbol: the
// restored project opens with the same stock, history and settings.
#include "app/AddAnkenFrm.h"
#include "app/BackupAnkenFrm.h"
#include "app/ManageFrm.h"
#include "app/ManageListView.h"
#include "app/RestoreFrm.h"
#include "model/AnkenRecords.h"
#include "tests/shopday/ShopDay.h"

#include <QAction>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace shopday {

void ShopDay::BackUpAndRestore()
{
    // The tick sets the program's clock to now_, and the backup folder is named after that time:
    // 2030-01-02 09:03:00 gives 20300102090300_SHOP. The form must propose the same path, so
    // nothing may move the clock in between.
    Tick();
    const QString backup = backup_.Path() + u'/' + now_.toString(u"yyyyMMddhhmmss"_s) + u"_SHOP"_s;
    modal_.On<TBackupAnkenForm>([&](TBackupAnkenForm& form) {
        EXPECT_EQ(form.SymbolEdit->Text(), u"SHOP"_s);
        EXPECT_EQ(form.PrjPosEdit->Text(), backup);
        boxes_.Answer(vcl::IDOK);
        form.OkBtn->click();
    });
    ManageForm->BackupBtn->click();
    EXPECT_EQ(boxes_.Last().text, u"在庫案件のバックアップが完了しました。"_s);
    ASSERT_TRUE(QFileInfo(backup + u"/tvpro.mdb"_s).isFile());
    ASSERT_TRUE(QFileInfo(backup + u"/item.dat"_s).isFile());

    restored_ = folder_.File(u"SHOP2"_s);
    // Registered before the restore form is opened, because that form's NewAnkenBtn brings this
    // one up while its own handler is still running. The proposed symbol is the old one and is
    // replaced, so the restored project stands beside the original.
    modal_.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        EXPECT_EQ(form.SymbolEdit->Text(), u"SHOP"_s);
        form.SymbolEdit->SetText(u"SHOP2"_s);
        form.NameEdit->SetText(u"文具店（復帰）"_s);
        form.PrjPosEdit->SetText(restored_);
        form.OkBtn->click();
    });
    modal_.On<TRestoreForm>([&](TRestoreForm& form) {
        ASSERT_EQ(form.BackupListView->topLevelItemCount(), 1);
        form.BackupListView->SetItemIndex(0);
        // The answers are queued in the order the boxes appear, Yes first and then OK, and before
        // the click that raises them.
        boxes_.Answer(vcl::IDYES).Answer(vcl::IDOK);
        form.NewAnkenBtn->click();
        EXPECT_EQ(form.ModalResult(), mrOk);
    });
    ManageForm->RestoreMenu->trigger();
    EXPECT_EQ(boxes_.Last().text, u"復帰先在庫案件[SHOP2]は復帰処理が完了しました。"_s);
    EXPECT_EQ(Tavrel::GetSelAnken(), u"SHOP2"_s);
}

void ShopDay::SelectProject(const QString& symbol)
{
    const int row = RowOf(symbol);
    // A failed ASSERT leaves only this function, so the caller goes on unless it checks for
    // failure itself.
    ASSERT_GE(row, 0) << symbol.toStdString() << " registered";
    ManageForm->StocksListView->SetItemIndex(row);
    ASSERT_NE(ManageForm->SelectedAnken(), nullptr);
    ASSERT_EQ(ManageForm->SelectedAnken()->symbol, symbol);
}

} // namespace shopday
