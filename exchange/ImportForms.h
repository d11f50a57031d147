#pragma once
// The three import dialogs: stock data (from a CSV file or a spreadsheet paste), goods master
// data and shipment data. They share one road: the read columns, the targets of their kind
// of data and a preview; columns linked by a saved pattern or by equal names, by hand with
// セット and 解除; on 取り込み the required links checked, the links saved as a pattern and
// remembered per project, then the dialog's own import. They differ only by their table of
// targets, names and texts.
#include "foundation/ImportReader.h"
#include "model/FldDef.h"
#include "model/WarehousingHistory.h"
#include "model/exchange/ImportPattern.h"
#include "model/exchange/ImportRowsEnd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <functional>
#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TProgressBar;
class XnsGrid;
struct RateStru;
namespace vcl {
class Wait;
}

// A target item: a copy of a column definition and the read column linked to it (-1: none).
struct ImportTarget {
    DFldStru Def;
    // The definition came from the history columns (OSets), not the stock-list ones.
    bool FromHistory = false;
    int LinkedColumn = -1;
    // The name shown and stored in patterns: the display name, else the standard name.
    UnicodeString Name() const;
};

// What tells one dialog from the others.
struct ImportDialogKind {
    const char16_t* FormName;        // the patterns' FORM_NAME
    const char16_t* Caption;
    const char16_t* TargetHeading;   // second column of the target list
    UnicodeString RateStru::*RememberedPattern;
    const char16_t* NameMessage;     // the pattern name question
    const char16_t* NameCaption;
    const char16_t* MissingLink;     // "...の[%s]が割り付けられていません。..."
    bool RunsWithProgress;           // progress bar, and cancel during the run
};

class TImportLinkForm : public TForm {
    Q_OBJECT
public:
    TImportLinkForm(const ImportDialogKind& kind, QWidget* parent);

    ImportTable ReadTable;
    UnicodeString ImportFilePath;
    std::vector<typImportPatternMaster> PatternList;
    std::vector<ImportTarget> TargetList;
    bool LinkChanged = false;
    bool CancelRequest = false;

    TLabel* PatternLabel = nullptr;
    TComboBox* PatternCBox = nullptr;
    TButton* DeleteBtn = nullptr;
    TCheckBox* FirstRowItemNameChkBox = nullptr;
    QTreeWidget* ReadDataLV = nullptr;
    QTreeWidget* StockDataLV = nullptr;
    TButton* LinkBtn = nullptr;
    TButton* UnlinkBtn = nullptr;
    XnsGrid* Grid = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void DispData();
    void MakeImportPatternMasterCBox();
    void SelectImportPatternMasterCBoxItem();
    void SetFirstRowItemNameCBox();
    void MakeGridValue(bool keepRows);
    void MakeReadDataListView();
    void MakeTargetDataListView();
    void AutomaticSetReadStockItem();
    void SetReadStockItem(QTreeWidgetItem* readItem, QTreeWidgetItem* targetItem);

    void LinkBtnClick(QObject* Sender);
    void UnlinkBtnClick(QObject* Sender);
    void FirstRowItemNameChkBoxClick(QObject* Sender);
    void PatternCBoxChange(QObject* Sender);
    void DeleteBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void OkBtnClick(QObject* Sender);

    // The data rows as the preview shows them, each as long as the first row.
    const ImportTable& PreviewRows() const { return previewRows_; }

protected:
    // The dialog's targets, unlinked.
    virtual std::vector<ImportTarget> MakeTargets() const = 0;
    // The first required target that is not linked, null when all are.
    virtual const ImportTarget* MissingRequiredLink() const = 0;
    // The dialog's import of the linked targets; the dialog closes on true.
    virtual bool RunImport(const std::vector<const ImportTarget*>& links) = 0;

    const ImportDialogKind& Kind() const { return kind_; }
    const typImportPatternMaster* SelectedPattern() const;
    void ShowProgress(int position);

    // How a run of the model's import ended, with what the end boxes tell beside it.
    struct RunEnd {
        Tavrel::ImportRowsEnd Rows;
        // Told in an error box before the end box when not empty (photos not taken in).
        UnicodeString Problems{};
        // The reason of each skipped row, one a line; a run that gives them lets the end box
        // show them.
        bool HasRowReasons = false;
        UnicodeString RowReasons{};
        // Told in the end box under its first line when not empty (rows given today's date).
        UnicodeString Note{};
        // Told in the end box under the goods numbers of the skipped rows when not empty
        // (rows skipped for another row's goods number).
        UnicodeString SkippedNote{};
    };
    // The words of the boxes: the data taken in ("在庫データ") and the data the run changes
    // ("在庫情報"); whether the sums are read again after a commit.
    struct RunWords {
        const char16_t* Data;
        const char16_t* Changed;
        bool ReloadSums;
    };
    // Runs the import with the progress bar shown, the list shown again after it, and tells
    // its end: a cancel or failure (nothing changed) or the rows taken in and skipped. The
    // progress bar goes on any end but a commit, an exception included.
    bool RunAndTellEnd(const RunWords& words, const std::function<RunEnd()>& run);

private:
    void BuildControls();
    void RebuildLinks();
    bool SaveLinksAsPattern(const std::vector<std::pair<const ImportTarget*, UnicodeString>>& links);
    // Asks whether a pattern of the name given is to be overwritten; true on Yes.
    bool OverwriteAsked();

    const ImportDialogKind& kind_;
    ImportTable previewRows_;
    // The first-row setting the preview's data rows were filled with (none yet: -1).
    int previewFirstRowNames_ = -1;
    bool settingBox_ = false;
    // The run's wait, while an import runs.
    vcl::Wait* running_ = nullptr;
};

class TInportForm : public TImportLinkForm {
    Q_OBJECT
public:
    explicit TInportForm(QWidget* parent = nullptr);

    // The file's folder, without a trailing separator.
    UnicodeString ImportFileDir;
    // The caption says "Excelから貼り付け" for a paste, else "在庫データ取り込み".
    bool IsPasteMode = false;
    // Every warehousing row the imports added, for the life of the dialog.
    ClsWarehousingHistoryList WareHistList;

    void FormShow(QObject* Sender);

protected:
    std::vector<ImportTarget> MakeTargets() const override;
    const ImportTarget* MissingRequiredLink() const override;
    bool RunImport(const std::vector<const ImportTarget*>& links) override;
};

class TGoodsMasterInportForm : public TImportLinkForm {
    Q_OBJECT
public:
    explicit TGoodsMasterInportForm(QWidget* parent = nullptr);

protected:
    std::vector<ImportTarget> MakeTargets() const override;
    const ImportTarget* MissingRequiredLink() const override;
    bool RunImport(const std::vector<const ImportTarget*>& links) override;
};

class TDelivImportForm : public TImportLinkForm {
    Q_OBJECT
public:
    explicit TDelivImportForm(QWidget* parent = nullptr);

    UnicodeString ImportFileDir;

protected:
    std::vector<ImportTarget> MakeTargets() const override;
    const ImportTarget* MissingRequiredLink() const override;
    bool RunImport(const std::vector<const ImportTarget*>& links) override;
};

extern TInportForm* InportForm;
extern TGoodsMasterInportForm* GoodsMasterInportForm;
extern TDelivImportForm* DelivImportForm;
