// The day's first step: the project made from the template by the project window, the goods
// master filled from a CSV file that a spreadsheet saved on a Japanese desktop, with photos
// beside it, and the five small masters given their first entries through their dialogs.
#include "app/AddAnkenFrm.h"
#include "app/ManageFrm.h"
#include "controls/XnsGrid.h"
#include "exchange/ImportForms.h"
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "masters/SmallMasterFrm.h"
#include "model/imaging/ImagePaths.h"
#include "movements/WarehousingFrm.h"
#include "tests/shopday/ShopDay.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>

using namespace Qt::StringLiterals;

namespace shopday {

namespace {

// The spreadsheet's CSV as it leaves the spreadsheet on a Japanese desktop: Windows-932 bytes,
// CRLF line ends, a cell quoted only where it holds the separator.
const QString kGoodsMasterCsv = u"商品ID,商品名,仕入,写真１\r\n"
                                u"G-001,万年筆,1200,pen.png\r\n"
                                u"G-002,ボールペン,\"1,150\",\r\n"
                                u"G-003,方眼ノート（Ａ５）,300,note.jpg\r\n"_s;

struct SmallMaster {
    const char* name;
    QAction* TMainForm::*menu;
    QString table;
    QString column;
    QStringList entries;
};

} // namespace

void ShopDay::CreateProject()
{
    modal_.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        form.SymbolEdit->SetText(u"SHOP"_s);
        form.NameEdit->SetText(u"文具店"_s);
        form.PrjPosEdit->SetText(project_);
        form.OkBtn->click();
    });
    ManageForm->show();
    ManageForm->AddMenu->trigger();
    ASSERT_NE(ManageForm->SelectedAnken(), nullptr);
    ASSERT_EQ(ManageForm->SelectedAnken()->symbol, u"SHOP"_s);
    ASSERT_TRUE(QFileInfo(project_ + u"/tvpro.mdb"_s).isFile());
}

void ShopDay::FillMasters()
{
    // The goods master from the spreadsheet's file, its photos beside it.
    QImage pen(40, 30, QImage::Format_RGB32);
    pen.fill(Qt::darkBlue);
    ASSERT_TRUE(pen.save(input_.File(u"pen.png"_s), "PNG"));
    QImage note(30, 40, QImage::Format_RGB32);
    note.fill(Qt::darkGreen);
    ASSERT_TRUE(note.save(input_.File(u"note.jpg"_s), "JPG"));
    PickNext(WriteCp932(u"商品マスタ.csv"_s, kGoodsMasterCsv));
    AnswerOneLine(u"表計算の商品"_s);
    QStringList shown;
    modal_.On<TGoodsMasterInportForm>([&](TGoodsMasterInportForm& form) {
        boxes_.Answer(vcl::IDOK);
        form.OkBtn->click();
        EXPECT_EQ(boxes_.Last().text, u"CSVファイルからから商品マスタデータの取り込みが終了しました。"_s);
    });
    modal_.On<TGoodsMasterForm>([&](TGoodsMasterForm& form) {
        form.CSVInputBtn->click();
        for (int row = 1; row < form.StockGrid->RowCount(); ++row)
            if (const typGoodsMasterData* record = form.RecordOfRow(row))
                shown << record->GoodsID + u'|' + record->TradeName;
        form.CancelBtn->click();
    });
    WarehousingForm->ManageMode = 1;
    MainForm->GoodsMasterMenu->trigger();
    EXPECT_EQ(shown, (QStringList{u"G-001|万年筆"_s, u"G-002|ボールペン"_s, u"G-003|方眼ノート（Ａ５）"_s}));
    EXPECT_EQ(Rows(u"SELECT 商品ID, 商品名, 仕入 FROM 商品マスタ ORDER BY 商品ID"_s),
              (QStringList{u"G-001|万年筆|1200"_s, u"G-002|ボールペン|1150"_s, u"G-003|方眼ノート（Ａ５）|300"_s}));
    // Each photo is stored in the project's image folder, a row without one keeps none.
    const QStringList photos = Rows(u"SELECT 写真１ FROM 商品マスタ ORDER BY 商品ID"_s);
    ASSERT_EQ(photos.size(), 3);
    EXPECT_TRUE(photos[1].isEmpty());
    for (const int i : {0, 2}) {
        const QString path = Tavrel::GetImageFullPath(photos[i]);
        EXPECT_TRUE(path.startsWith(project_ + u"/IMAGE/"_s)) << path.toStdString();
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
    }

    // The five small masters, each through its own dialog.
    const SmallMaster masters[] = {
        {"storage places", &TMainForm::StockPlaceMasterMenu, u"保管場所マスタ"_s, u"保管場所"_s,
         {u"店頭"_s, u"倉庫Ａ"_s}},
        {"persons", &TMainForm::ChargePersonMasterMenu, u"担当者マスタ"_s, u"担当者"_s, {u"山田"_s, u"佐藤"_s}},
        {"destinations", &TMainForm::DelivChargePersonMasterMenu, u"出庫先マスタ"_s, u"出庫先"_s,
         {u"丸の内商事"_s, u"青葉書店"_s}},
        {"units", &TMainForm::UnitMasterMenu, u"単位マスタ"_s, u"単位"_s, {u"本"_s, u"冊"_s}},
        {"suppliers", &TMainForm::SupplierMasterMenu, u"仕入先マスタ"_s, u"仕入先"_s, {u"文具問屋"_s, u"紙商店"_s}},
    };
    for (const SmallMaster& m : masters) {
        SCOPED_TRACE(m.name);
        const auto fill = [&](TSmallMasterForm& form) {
            for (const QString& entry : m.entries) {
                AnswerOneLine(entry); // the same one-line question
                form.AddBtn->click();
            }
            boxes_.Answer(vcl::IDYES);
            form.OkBtn->click();
        };
        modal_.On<TStockPlaceMasterForm>(fill);
        modal_.On<TChargePersonMasterForm>(fill);
        modal_.On<TDelivShipmentNameMasterForm>(fill);
        modal_.On<TUnitMasterForm>(fill);
        modal_.On<TSupplierMasterForm>(fill);
        (MainForm->*m.menu)->trigger();
        EXPECT_EQ(boxes_.Last().text, m.column + u"マスタを更新します、よろしいですか。"_s);
        const QStringList stored = Rows(u"SELECT %1 FROM %2 ORDER BY 順位"_s.arg(m.column, m.table));
        for (const QString& entry : m.entries)
            EXPECT_TRUE(stored.contains(entry)) << entry.toStdString() << " in " << stored.join(u',').toStdString();
    }
}

} // namespace shopday
