#pragma once
// The export dialogs: stock rows, the shipment rows of stock rows, and the goods master list,
// each as a CSV file with its photos beside it, as tab text or as an HTML table for a
// spreadsheet. They stay open after an export and report it with an information box.
#include "exchange/ExportColumnList.h"
#include "model/SrchCond.h"
#include "model/exchange/CsvFile.h"
#include "model/exchange/ExportPhotos.h"
#include "model/exchange/ExportText.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>

class XnsGrid;

// What the dialogs share: the range buttons, the three export buttons and 閉じる, and the one
// road of a CSV file or a clipboard text.
class TExportBaseForm : public TForm {
    Q_OBJECT
public:
    TGroupBox* GroupBox2 = nullptr;
    TRadioButton* AllDataRBtn = nullptr;
    TRadioButton* SelDataRBtn = nullptr;
    TLabel* Label2 = nullptr;
    TButton* CSVOutBtn = nullptr;
    TButton* HtmlOutBtn = nullptr;
    TButton* CopyOutBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void CancelBtnClick(QObject* Sender);
    // CSV file when Sender is CSVOutBtn, tab text on the clipboard otherwise.
    void CopyOutBtnClick(QObject* Sender);
    void HtmlOutBtnClick(QObject* Sender);

protected:
    struct Texts {
        const char16_t* CsvDone;
        const char16_t* CopyDone;
        const char16_t* HtmlDone;
    };
    // left: where the range group and the buttons begin.
    TExportBaseForm(const char16_t* caption, const char16_t* what, const char16_t* allRange,
                    const char16_t* selRange, int width, int height, int left, QWidget* parent);

    // Hands the table of the range to sink: its headings, then its rows as they are read.
    // photos is null for the clipboard; for a CSV file it names the photos that go beside it.
    virtual void WriteTable(Tavrel::ExportSink& sink, bool html, Tavrel::ExportPhotos* photos) = 0;
    // Whether each row of the text begins with a line break (the heading not ended).
    virtual bool RowsOpenLines() const { return false; }
    virtual void SaveChoice() {}
    virtual Texts DoneTexts() const = 0;

private:
    void ExportCsv();
};

class TExportForm : public TExportBaseForm {
    Q_OBJECT
public:
    explicit TExportForm(QWidget* parent = nullptr);

    TLabel* Label1 = nullptr;
    TExportColumnList* ReadDataLV = nullptr;
    TButton* AllSelectBtn = nullptr;

    void FormShow(QObject* Sender);
    void DispData();
    void AllSelectBtnClick(QObject* Sender);
    void SaveExcelOutitems();

protected:
    void WriteTable(Tavrel::ExportSink& sink, bool html, Tavrel::ExportPhotos* photos) override;
    void SaveChoice() override { SaveExcelOutitems(); }
    Texts DoneTexts() const override;
};

class TDelivExportForm : public TExportBaseForm {
    Q_OBJECT
public:
    explicit TDelivExportForm(QWidget* parent = nullptr);

    TLabel* Label1 = nullptr;
    TExportColumnList* ReadDataLV = nullptr;
    TButton* AllSelectBtn = nullptr;

    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    void DispData();
    void AllSelectBtnClick(QObject* Sender);
    void SaveDelivExcelOutitems();

protected:
    void WriteTable(Tavrel::ExportSink& sink, bool html, Tavrel::ExportPhotos* photos) override;
    bool RowsOpenLines() const override { return true; }
    void SaveChoice() override { SaveDelivExcelOutitems(); }
    Texts DoneTexts() const override;

private:
    // The search condition in force when the dialog was shown, put back when it closes.
    ClsSrchCond keptSrchs_;
    bool keeping_ = false;
};

class TGoodsMasterExportForm : public TExportBaseForm {
    Q_OBJECT
public:
    explicit TGoodsMasterExportForm(QWidget* parent = nullptr);

    TGroupBox* GroupBox1 = nullptr;

    void FormShow(QObject* Sender);

protected:
    void WriteTable(Tavrel::ExportSink& sink, bool html, Tavrel::ExportPhotos* photos) override;
    Texts DoneTexts() const override;
};

extern TExportForm* ExportForm;
extern TDelivExportForm* DelivExportForm;
extern TGoodsMasterExportForm* GoodsMasterExportForm;
