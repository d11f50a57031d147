/*
 * Fills a goods master grid from plain rows and plays a shown export dialog through to its three
 * outputs. SetUp opens the project first and then points the save picker at a file of the
 * temporary folder; SaveTo keeps that path in savePath_, where PressAll reads the CSV back. A test
 * ticks its columns with CheckOnly before PressAll, which also closes the dialog.
 */
#include "tests/exchange/ExportProject.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

// The link captures this object, so the grid must stay where it was built; grid_ is declared
// before link_ and so is destroyed after it.
GoodsMasterGrid::GoodsMasterGrid()
    : link_(Tavrel::SetExportLinks, Tavrel::ExportLinks{[this] { return &grid_; }}),
      columns_(GSets, std::vector<DFldStru>(std::begin(GSetsMaster), std::end(GSetsMaster)))
{
}

void GoodsMasterGrid::Fill(const std::vector<int>& ids, const std::vector<QStringList>& rows)
{
    // Columns missing from ids must not keep a position from before: ids {3, 0} give GSets[3]
    // column 0, GSets[0] column 1 and the rest -1.
    for (DFldStru& def : GSets)
        def.GridCol = -1;
    grid_.SetColCount(static_cast<int>(ids.size()));
    grid_.SetRowCount(1 + static_cast<int>(rows.size()));
    grid_.SetFixedRows(1);
    for (std::size_t c = 0; c < ids.size(); ++c) {
        DFldStru& def = GSets[static_cast<std::size_t>(ids[c])];
        def.GridCol = static_cast<int>(c);
        grid_.SetCells(static_cast<int>(c), 0, def.GetDispName());
        // A row shorter than ids gets empty cells, as value() returns an empty string past the
        // end.
        for (std::size_t r = 0; r < rows.size(); ++r)
            grid_.SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r].value(static_cast<qsizetype>(c)));
    }
}

void GoodsMasterGrid::Fill(const QStringList& titles, const std::vector<QStringList>& rows)
{
    std::vector<int> ids;
    for (const QString& title : titles) {
        const auto def = std::find_if(GSets.begin(), GSets.end(),
                                      [&](const DFldStru& d) { return d.GetDispName() == title; });
        // An unknown title ends this overload before the grid or any GridCol is touched.
        ASSERT_NE(def, GSets.end()) << title.toStdString();
        ids.push_back(static_cast<int>(def - GSets.begin()));
    }
    Fill(ids, rows);
}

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
        // The click toggles, so an entry already in the wanted state must be left alone.
        if (entry->Checked == captions.contains(entry->Caption()))
            continue;
        // The item's rectangle is in viewport coordinates, so the row has to be in view before the
        // click.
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
    // Queued before the first click, one answer for each export button.
    boxes_.Answer(vcl::IDOK).Answer(vcl::IDOK).Answer(vcl::IDOK);
    form.CSVOutBtn->click();
    QFile csv(savePath_);
    if (csv.open(QIODevice::ReadOnly))
        outputs.Csv = csv.readAll();
    form.CopyOutBtn->click();
    // Read before the HTML export, which puts its own content on the same clipboard.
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
