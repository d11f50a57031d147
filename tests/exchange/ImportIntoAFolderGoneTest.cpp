// The stock import and 「Excelから貼り付け」 into the folder the tree selects, when another copy
// of the program deleted that folder while the dialog was up: no row is stored under a folder
// no folder has, the end box names the reason, and the tree then shows the folders stored.
#include "tests/exchange/ImportProject.h"

#include "exchange/ImportForms.h"
#include "mainwindow/MainFrm.h"
#include "mainwindow/StockFolderFrm.h"
#include "model/FolderSetData.h"
#include "model/Globals.h"
#include "model/StockFolderList.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/AnotherCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace testing_support {
namespace {

class ImportIntoAFolderGone : public ImportProject {
protected:
    // The real folder 棚 (ID 5), selected in the tree.
    void SelectShelf()
    {
        StoreShelfFolder();
        SelectStockFolder.Set(Tavrel::GetStockFolderDataFromID(5));
        ShowMainWindow();
        StockFolderForm->MakeProjectTree();
        ASSERT_TRUE(StockFolderForm->SelectFolderIDNode(nsLong(5)));
    }
};

TEST_F(ImportIntoAFolderGone, NoRowIsStoredUnderAFolderAnotherCopyDeleted)
{
    struct Case {
        const char* name;
        bool paste;
        bool deleted; // another copy deletes 棚 while the dialog is up
        QString stored;
    } const cases[] = {
        {"the import alone", false, false, u"N1:5"_s},
        {"the import, another copy deleted the folder", false, true, {}},
        {"the paste alone", true, false, u"N1:5"_s},
        {"the paste, another copy deleted the folder", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(u"DELETE FROM 在庫データ"_s);
        SelectShelf();
        ASSERT_TRUE(TreeFolders().contains(u"棚"_s));
        AnswerNames({u"型"_s});
        ScriptedBoxes boxes; // this case's own
        boxes.Answer(vcl::IDOK);
        const auto script = [&c](TInportForm& form) {
            if (!form.FirstRowItemNameChkBox->Checked())
                form.FirstRowItemNameChkBox->click();
            if (c.deleted)
                InAnotherCopy(u"DELETE FROM 在庫フォルダ WHERE フォルダＩＤ=5"_s);
            form.OkBtn->click();
        };
        if (c.paste) {
            modal_.On<TInportForm>(script);
            auto* data = new QMimeData;
            data->setText(u"品番\r\nN1\r\n"_s);
            QGuiApplication::clipboard()->setMimeData(data);
            MainForm->PasteFromExcelMenu->trigger();
            QGuiApplication::clipboard()->clear();
        } else {
            RunStockCommand(WriteCsv(u"品番\r\nN1\r\n"_s), script);
        }
        EXPECT_EQ(boxes.Pending(), 0u);
        EXPECT_EQ(StoredFolders(), c.stored);
        if (!c.deleted) {
            EXPECT_TRUE(TreeFolders().contains(u"棚"_s));
            continue;
        }
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_TRUE(boxes.Last().text.contains(u"移動先のフォルダ[棚]は他のTavrelによって削除されました。"_s) ||
                    boxes.Last().details.contains(u"移動先のフォルダ[棚]は他のTavrelによって削除されました。"_s))
            << boxes.Last().text.toStdString() << " | " << boxes.Last().details.toStdString();
        ExpectShelfFolderGone();
    }
}

} // namespace
} // namespace testing_support
