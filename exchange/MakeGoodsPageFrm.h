#pragma once
// The product page maker: fills an HTML template of the template folder with one stock
// item's values, and previews the page in the browser, copies its text or saves it with
// the item's photos.
#include "exchange/GoodsPage.h"
#include "model/StockData.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/StdCtrls.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TMakeGoodsPageForm : public TForm {
    Q_OBJECT
public:
    explicit TMakeGoodsPageForm(QWidget* parent = nullptr);
    ~TMakeGoodsPageForm() override;

    TGroupBox* GroupBox1 = nullptr;
    TListBox* TemplateListBox = nullptr;
    TButton* PreviewBtn = nullptr;
    TButton* CopyBtn = nullptr;
    TButton* SaveBtn = nullptr;
    TButton* ShowTemplateFolderBtn = nullptr;
    TButton* CloseBtn = nullptr;

    // The item to publish, set by the main window before showing; not owned. The dialog
    // works on a copy taken when it shows, so a list reloaded meanwhile cannot pull the
    // record from under it.
    ClsStockData* StockInfo = nullptr;

    void FormShow(QObject* Sender);
    [[nodiscard]] bool MakeHTMLFromTemplate();
    void DeleteTmpFiles();
    void PreviewBtnClick(QObject* Sender);
    void CopyBtnClick(QObject* Sender);
    void SaveBtnClick(QObject* Sender);
    void ShowTemplateFolderBtnClick(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void CloseBtnClick(QObject* Sender);

    // The folder the templates are listed from.
    UnicodeString TemplateFolder() const { return templateFolder_; }
    // The folder of the last page made (empty when none is kept); each page has its own.
    UnicodeString PageFolder() const;

private:
    ClsStockData stock_;
    UnicodeString templateFolder_;
    Tavrel::PageText page_;
    // The page file first, then the photo copies made for it; all inside pageFolder_.
    QStringList tmpFiles_;
    std::unique_ptr<QTemporaryDir> pageFolder_;
};

extern TMakeGoodsPageForm* MakeGoodsPageForm;
