#pragma once
// The stock and shipment import dialogs as the main window fills them: the read table, the
// file it came from and, for the stock dialog, whether it came from the clipboard. Their
// column links and writes are still to come: they show their caption and close with
// "閉じる".
#include "foundation/PendingForm.h"

#include <vector>

// One row per line read, one text per cell; rows may differ in length.
using ImportTable = std::vector<std::vector<UnicodeString>>;

class TInportForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TInportForm(QWidget* parent = nullptr);

    ImportTable ReadTable;
    UnicodeString ImportFilePath;
    // The file's folder, without a trailing separator.
    UnicodeString ImportFileDir;
    // The caption says "Excelから貼り付け" for a paste, else "在庫データ取り込み".
    bool IsPasteMode = false;

    void FormShow(QObject* Sender);
};

class TDelivImportForm : public TPendingForm {
    Q_OBJECT
public:
    explicit TDelivImportForm(QWidget* parent = nullptr);

    ImportTable ReadTable;
    UnicodeString ImportFilePath;
    UnicodeString ImportFileDir;
};

extern TInportForm* InportForm;
extern TDelivImportForm* DelivImportForm;
