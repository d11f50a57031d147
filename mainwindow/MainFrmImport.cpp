// The three commands that bring outside data into the import dialogs: a stock CSV file, a
// shipment CSV file and the clipboard's cells.
#include "mainwindow/MainFrm.h"

#include "foundation/nsLib.h"
#include "mainwindow/ImportReader.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/Format.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

void TMainForm::ConnectImportCommands()
{
    vcl::ConnectHandler(InputStockDataMenu, &QAction::triggered, this,
                        [this] { InputStockDataMenuClick(InputStockDataMenu); });
    vcl::ConnectHandler(InputDelivDataMenu, &QAction::triggered, this,
                        [this] { InputDelivDataMenuClick(InputDelivDataMenu); });
    vcl::ConnectHandler(PasteFromExcelMenu, &QAction::triggered, this,
                        [this] { PasteFromExcelMenuClick(PasteFromExcelMenu); });
}

bool TMainForm::ReadCsvFile(Tavrel::ImportSource source, ImportTable& table, UnicodeString& path)
{
    const std::optional<QString> chosen = shell::PickFile({this, QString(), QString(), u"CSVファイル(*.csv)|*.csv"_s});
    if (!chosen)
        return false;
    path = *chosen;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        nsLib::ErrMsgBox(this,
                         u"CSVファイル[%s]のオープンに失敗しました。正しくないパスかアクセス権が存在しない可能性があります。",
                         path);
        return false;
    }
    QByteArray bytes = file.readAll();
    file.close();
    // The reader takes CP932; a UTF-8 file read so would show mojibake and link nothing.
    if (Tavrel::LooksLikeUtf8(bytes)
        && nsLib::YesNoExcMsgBox(this, u"CSVファイル[%s]はShift_JIS(CP932)ではなく、UTF-8で書かれているようです。\n"
                                       u"UTF-8として読み込みますか？",
                                 path) == 0)
        bytes = Tavrel::Utf8AsCp932(bytes);
    UnicodeString error;
    std::vector<int> openQuoteLines;
    if (!Tavrel::ReadImportCsv(bytes, source, table, error, &openQuoteLines)) {
        nsLib::ErrMsgBox(this, u"CSVファイル[%s]を読み込めませんでした。\n%s", path, error);
        return false;
    }
    // A line break typed inside a quoted cell cuts the row in two: the person sees which
    // lines before anything is written, and may stop here.
    if (!openQuoteLines.empty()) {
        QStringList lines;
        for (const int line : openQuoteLines)
            lines << vcl::Format(u"%d行目", line);
        if (nsLib::YesNoExcMsgBox(this,
                                  u"CSVファイル[%s]の次の行は、引用符(\")が閉じられないまま行が終わっています。\n"
                                  u"セル内の改行で1行が分かれている可能性があります。\n%s\n\nこのまま読み込みますか？",
                                  path, lines.join(u", "_s))
            != 0)
            return false;
    }
    return true;
}

void TMainForm::InputStockDataMenuClick(QObject* /*Sender*/)
{
    if (!InportForm)
        return;
    ImportTable table;
    UnicodeString path;
    if (!ReadCsvFile(Tavrel::ImportSource::StockCsv, table, path))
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
    if (!ReadCsvFile(Tavrel::ImportSource::DelivCsv, table, path))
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
