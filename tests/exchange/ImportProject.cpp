/*
 * Plays the import commands from the menu to the closed dialog without a person. A run method
 * first sets the file picker's answer and the dialog's script, then triggers the command, which
 * returns once the dialog has closed. Names the dialog will ask for must therefore be queued
 * before the run. The static helpers read and work the lists of a link dialog and are meant for
 * use inside such a script.
 */
#include "tests/exchange/ImportProject.h"

#include "foundation/dao/ProjectPassword.h"
#include "foundation/dao/nsDAO.h"
#include "exchange/ImportForms.h"
#include "mainwindow/MainFrm.h"
#include "masters/GoodsMasterFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NarrowText.h"

#include <QAction>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

void ImportProject::SetUp()
{
    MainWindowProject::SetUp();
    // Set after the base has set up and taken away before it tears down, so only the test itself
    // runs at the fixed time.
    clock_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2026, 3, 14), QTime(9, 30, 15)));
}

void ImportProject::TearDown()
{
    clock_.reset();
    MainWindowProject::TearDown();
}

QString ImportProject::WriteCsv(const QString& text, const QString& name) const
{
    // A file of the same name is overwritten. A failed open is reported, but the path is still
    // returned. The file is closed on return, so the import can read all of it.
    const QString path = input_.Path() + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const AnsiString bytes = ToNarrowString(text);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

void ImportProject::RunStockCommand(const QString& path, std::function<void(TInportForm&)> script)
{
    // The path is captured by value because the picker stays in place after this call returns,
    // until the next run replaces it.
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
    modal_.On<TInportForm>(std::move(script));
    MainForm->InputStockDataMenu->trigger();
}

void ImportProject::RunDelivCommand(const QString& path, std::function<void(TDelivImportForm&)> script)
{
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
    modal_.On<TDelivImportForm>(std::move(script));
    MainForm->InputDelivDataMenu->trigger();
}

void ImportProject::AnswerNames(std::vector<std::optional<QString>> names)
{
    // Shared, so copies of the script use up one queue: the names carry on from one opening of the
    // dialog to the next.
    auto queue = std::make_shared<std::vector<std::optional<QString>>>(std::move(names));
    modal_.On<TsetFolderNameForm>([this, queue](TsetFolderNameForm& form) {
        // Noted once per opening, not per name: an empty name followed by "A" gives one entry.
        asked_.push_back(form.Caption() + u"|"_s + form.MessageLabel->Caption());
        // Names are typed until the dialog takes one: a refused (empty) name leaves it open.
        while (form.ModalResult() != mrOk) {
            // Leaving the script here reports the surplus question instead of reading from an
            // empty list.
            if (queue->empty()) {
                ADD_FAILURE() << "a name asked once too often";
                return;
            }
            const std::optional<QString> name = queue->front();
            queue->erase(queue->begin());
            if (!name)
                return; // the close box
            form.FolderNameEdit->SetText(*name);
            form.ShipmentChangeBtn->click();
        }
    });
}

QString ImportProject::Links(const TImportLinkForm& form)
{
    QStringList out;
    for (int i = 0; i < form.StockDataLV->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = form.StockDataLV->topLevelItem(i);
        // Targets without a read column are skipped. A target 品番 linked to A gives "品番<-A".
        if (!item->text(0).isEmpty())
            out << item->text(1).trimmed() + u"<-"_s + item->text(0);
    }
    return out.join(u';');
}

QString ImportProject::ReadItems(const TImportLinkForm& form)
{
    QStringList out;
    // An empty caption keeps its place: A, an empty one and B give "A;;B".
    for (int i = 0; i < form.ReadDataLV->topLevelItemCount(); ++i)
        out << form.ReadDataLV->topLevelItem(i)->text(0);
    return out.join(u';');
}

void ImportProject::SelectRead(TImportLinkForm& form, const QString& caption)
{
    // With equal captions the last one ends up selected; with no match the selection stays as it
    // was, without a failure.
    for (int i = 0; i < form.ReadDataLV->topLevelItemCount(); ++i)
        if (form.ReadDataLV->topLevelItem(i)->text(0) == caption)
            form.ReadDataLV->setCurrentItem(form.ReadDataLV->topLevelItem(i));
}

void ImportProject::SelectTarget(TImportLinkForm& form, const QString& name)
{
    for (int i = 0; i < form.StockDataLV->topLevelItemCount(); ++i)
        if (form.StockDataLV->topLevelItem(i)->text(1).trimmed() == name)
            form.StockDataLV->setCurrentItem(form.StockDataLV->topLevelItem(i));
}

void ImportProject::OtherCopyWrites()
{
    nsDAODataBase other;
    ASSERT_TRUE(other.Init());
    ASSERT_TRUE(other.GetDataBaseFromPath(DB.GetDataBase()->Path(), false, false, Tavrel::GetProjectDBPassword()));
    // Changes no value but still needs the database's write lock, so it fails if the import holds
    // a transaction open.
    EXPECT_TRUE(other.Execute(QStringLiteral("UPDATE 通し番号テーブル SET 番号=番号")));
    other.Close();
}

ImportProject::CancelledRun ImportProject::RunAndCancel(TImportLinkForm& form, const std::function<void()>& midway)
{
    QTimer ticker;
    int ticks = 0;
    // A timer of 0 fires whenever the message loop turns, so it ticks during the run only if the
    // run lets events through.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, &form, [&] {
        // Exactly the fourth tick, so that later ticks do not cancel again.
        if (++ticks != 4)
            return;
        midway();
        form.CancelBtn->click();
    });
    // Started before OK is pressed, because the click returns only when the run has ended.
    ticker.start();
    form.OkBtn->click();
    EXPECT_GE(ticks, 4) << "the run let its message loop turn";
    EXPECT_FALSE(form.CancelRequest);
    return {form.ModalResult() != mrOk, form.OkBtn->isEnabled(), !form.ProgressBar->isVisible()};
}

bool ImportProject::RunGoodsMasterCommand(const QString& path)
{
    bool closed = false;
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
    modal_.On<TGoodsMasterInportForm>([&](TGoodsMasterInportForm& form) {
        form.OkBtn->click();
        closed = form.ModalResult() == mrOk;
        // A dialog that OK did not close is cancelled, so the window behind it can go on.
        if (!closed)
            form.CancelBtn->click();
    });
    // The CSV button opens the import dialog, whose script above runs to its end before the
    // window's cancel is pressed.
    modal_.On<TGoodsMasterForm>([](TGoodsMasterForm& form) {
        form.CSVInputBtn->click();
        form.CancelBtn->click();
    });
    // Stays at 1 after the call.
    WarehousingForm->ManageMode = 1;
    MainForm->GoodsMasterMenu->trigger();
    return closed;
}

} // namespace testing_support
