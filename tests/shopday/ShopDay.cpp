/*
 * Carries the shared helpers of a shop's day played through the real windows: set-up, step
 * control, queries on the open project, and clicks and typing in its controls. Step and
 * WorkInProject keep the first stop in stoppedAt_, and once it is set both return without running
 * their work. Rows and One read through the global DB, so they need an open project, which is the
 * case inside the work given to WorkInProject. Handlers for modal forms are registered before the
 * click that opens the form, since that click returns only after the form closes.
 */
#include "tests/shopday/ShopDay.h"

#include "app/ManageFrm.h"
#include "controls/XnsGrid.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "model/BackupSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/NarrowText.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace shopday {

void ShopDay::SetUp()
{
    ProjectWindowFixture::SetUp();
    project_ = folder_.File(u"SHOP"_s);
    now_ = Now();
    Tavrel::SaveBackupDir(backup_.Path());
    Tavrel::SaveIntervalOfBackup(Tavrel::LoadIntervalOfBackup(), 0);
}

void ShopDay::TearDown()
{
    // The picker seam is undone before the fixture's own teardown, not later when the members are
    // destroyed.
    picker_.reset();
    ProjectWindowFixture::TearDown();
}

void ShopDay::Step(const char* name, const std::function<void()>& body)
{
    if (Stopped())
        return;
    {
        SCOPED_TRACE(std::string("step: ") + name);
        body();
    }
    // A failed ASSERT in the body returns from the body alone, so the result is checked here.
    // HasFailure covers the whole test: a failure recorded before this step also stops the day
    // under this step's name.
    if (HasFailure()) {
        stoppedAt_ = name;
        ADD_FAILURE() << "the day stopped at the step \"" << name << "\"";
    }
}

QStringList Rows(const QString& sql)
{
    dao::Database* db = DB.GetDataBase();
    if (!db) {
        ADD_FAILURE() << "no project open for: " << sql.toStdString();
        return {};
    }
    QStringList rows;
    for (const QStringList& row : testing_support::Rows(*db, sql))
        rows << row.join(u'|');
    return rows;
}

QString One(const QString& sql)
{
    const QStringList rows = Rows(sql);
    return rows.isEmpty() ? u"<none>"_s : rows.front();
}

QString ZipTable()
{
    return QStringLiteral(TAVREL_ZIP_CSV);
}

QString ShopDay::WriteCp932(const QString& name, const QString& text) const
{
    const AnsiString bytes = ToNarrowString(text);
    return input_.Write(name, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void ShopDay::PickNext(const QString& path)
{
    picker_.reset();
    // The path is captured by value and the seam stays until the next PickNext or TearDown, so a
    // second picker opened in between gets the same answer.
    picker_.emplace(shell::SetFilePicker, [path](const shell::FilePickRequest&) { return std::optional<QString>(path); });
}

void ShopDay::Type(QWidget* control, const QString& text)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus();
    QTest::keyClicks(control, text);
}

int StockRow(const QString& goods)
{
    const int col = DSets[static_cast<std::size_t>(dfGoodsTurn)].GridCol;
    // The search starts at row 2, so a result is either -1 or at least 2. SelectStockRows relies
    // on that to notice missing goods.
    for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
        if (MainForm->StockGrid->GetDispCellStr(row, col) == goods)
            return row;
    return -1;
}

QString StockCell(int row, int id)
{
    const int col = DSets[static_cast<std::size_t>(id)].GridCol;
    if (col < 0) {
        ADD_FAILURE() << "column " << id << " not shown";
        return {};
    }
    return MainForm->StockGrid->GetDispCellStr(row, col);
}

void ShopDay::Tick()
{
    // Time is counted from the stored now_, not from the real clock: three ticks after 09:00 it is
    // 09:03, however long the steps took.
    now_ = now_.addSecs(60);
    vcl::SetNowForTesting(now_); // the fixture puts the real clock back at the end
}

void ShopDay::SelectStockRows(const QStringList& goods)
{
    Tick();
    std::vector<int> rows;
    for (const QString& g : goods) {
        rows.push_back(StockRow(g));
        ASSERT_GE(rows.back(), 2) << g.toStdString() << " listed";
    }
    std::sort(rows.begin(), rows.end());
    // Rows 5, 3, 4 sort to 3, 4, 5, and 5 - 3 + 1 = 3 equals their count. Rows 3 and 5 give 3
    // against 2 and fail, because the shift-click would also select row 4. The list of goods must
    // hold at least one entry.
    ASSERT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << "rows lie together";
    XnsGrid* grid = MainForm->StockGrid;
    const auto click = [grid](int row, Qt::KeyboardModifiers modifiers) {
        const TRect cell = grid->CellRect(1, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    };
    click(rows.front(), Qt::NoModifier);
    if (rows.size() > 1)
        click(rows.back(), Qt::ShiftModifier);
    QTest::qWait(10);
}

void ShopDay::AnswerOneLine(const QString& name)
{
    modal_.On<TsetFolderNameForm>([name](TsetFolderNameForm& form) {
        form.FolderNameEdit->SetText(name);
        form.ShipmentChangeBtn->click();
    });
}

void ShopDay::WorkInProject(const std::function<void()>& work)
{
    if (Stopped())
        return;
    bool ran = false;
    modal_.On<TMainForm>([&](TMainForm&) {
        ran = true;
        MainForm->show(); // as its modal showing does
        work();
        // The work may have closed the window itself, so the end button is pressed only while the
        // window is still showing.
        if (MainForm->isVisible())
            MainForm->EndBtn->click();
    });
    ManageForm->RunBtn->click();
    if (!ran) {
        // Set directly so that later work is skipped even when this is called outside Step. Inside
        // a Step the name is then replaced by that step's own.
        stoppedAt_ = "opening the project";
        ADD_FAILURE() << "the day stopped: the project's main window did not open";
    }
}

} // namespace shopday
