// The three commands that bring outside data into the import dialogs: a stock CSV file, a
// shipment CSV file and the clipboard's cells.
#include "mainwindow/MainFrm.h"

#include "exchange/ImportForms.h"
#include "foundation/ImportCsvFile.h"
#include "foundation/ImportReader.h"
#include "foundation/nsLib.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

void TMainForm::InputStockDataMenuClick(QObject* /*Sender*/)
{
    if (!InportForm)
        return;
    ImportTable table;
    UnicodeString path;
    if (!Tavrel::ReadImportCsvFile(this, Tavrel::ImportSource::StockCsv, table, path))
        return;
    InportForm->ReadTable = std::move(table);
    InportForm->ImportFilePath = path;
    InportForm->ImportFileDir = QFileInfo(path).absolutePath();
    InportForm->IsPasteMode = false;
    InportForm->ShowModal();
}

void TMainForm::InputDelivDataMenuClick(QObject* /*Sender*/)
{
    if (!DelivImportForm)
        return;
    ImportTable table;
    UnicodeString path;
    if (!Tavrel::ReadImportCsvFile(this, Tavrel::ImportSource::DelivCsv, table, path))
        return;
    DelivImportForm->ReadTable = std::move(table);
    DelivImportForm->ImportFilePath = path;
    DelivImportForm->ImportFileDir = QFileInfo(path).absolutePath();
    DelivImportForm->ShowModal();
}

void TMainForm::PasteFromExcelMenuClick(QObject* /*Sender*/)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !InportForm)
        return;
    ImportTable table;
    UnicodeString error;
    if (!Tavrel::ReadImportClipboard(*data, table, error)) {
        // A clipboard without text ends the command silently.
        if (!error.isEmpty())
            nsLib::ErrMsgBox(this, u"貼り付けるデータを読み込めませんでした。\n%s", error);
        return;
    }
    // The file path and folder keep what they held.
    InportForm->ReadTable = std::move(table);
    InportForm->IsPasteMode = true;
    InportForm->ShowModal();
}
