#include "tests/exchange/ExportProject.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void ExportProject::SetUp()
{
    MainWindowProject::SetUp();
    SaveTo(u"出力.csv"_s);
}

void ExportProject::TearDown()
{
    saver_.reset();
    QGuiApplication::clipboard()->clear();
    MainWindowProject::TearDown();
}

void ExportProject::SaveTo(const QString& path)
{
    const QString full = QDir::isAbsolutePath(path) ? path : out_.File(path);
    savePath_ = full;
    saver_.reset();
    saver_.emplace(shell::SetSaveFilePicker,
                   [full](const shell::SaveFilePickRequest&) { return std::optional<QString>(full); });
}

void ExportProject::CheckOnly(TExportColumnList& list, const QStringList& captions)
{
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem* const item = list.topLevelItem(i);
        const ExportColumnEntry* const entry = list.EntryOf(list.indexFromItem(item));
        ASSERT_NE(entry, nullptr);
        if (entry->Checked == captions.contains(entry->Caption()))
            continue;
        list.scrollToItem(item);
        const QRect rect = list.visualItemRect(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, rect.center().y()));
        EXPECT_EQ(list.EntryOf(list.indexFromItem(item))->Checked, captions.contains(entry->Caption()))
            << entry->Caption().toStdString();
    }
}

ExportOutputs ExportProject::PressAll(TExportBaseForm& form)
{
    ExportOutputs outputs;
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK).Answer(vcl::IDOK);
    form.CSVOutBtn->click();
    QFile csv(savePath_);
    if (csv.open(QIODevice::ReadOnly))
        outputs.Csv = csv.readAll();
    form.CopyOutBtn->click();
    outputs.Tab = QGuiApplication::clipboard()->text();
    form.HtmlOutBtn->click();
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        outputs.Html = data->html();
        outputs.HtmlPlain = data->text();
    }
    form.CancelBtn->click();
    return outputs;
}

} // namespace testing_support
