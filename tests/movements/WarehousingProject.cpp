/*
 * Builds and takes down the surroundings a warehousing test runs in, and supplies the helpers that
 * fill tables, drive controls and script answers. SetUp works outwards in: settings store,
 * project, process-wide lists, links, scripted boxes and last the form, which relies on all of
 * them. TearDown starts with the form and ends with the store. Rows inserted by SQL reach the form
 * through the global Stock list, so a helper or test that writes to the database has to call
 * ReloadStock before the form can see the change in memory.
 */
#include "tests/movements/WarehousingProject.h"

#include "controls/XnsSrchItemEdit.h"
#include "model/AnkenRecords.h"
#include "model/ColumnSettings.h"
#include "model/Globals.h"
#include "platform/vcl/Clock.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/AnotherCopy.h"

#include <QApplication>
#include <QTest>

namespace warehousing_testing {

namespace {
// Empty text becomes the SQL word NULL, without quotes; other text is put between single quotes as
// it stands. A quote inside the text must therefore be doubled beforehand, as AddGoodsMaster does
// for goodsID.
QString Literal(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(text);
}
} // namespace

std::unique_ptr<TWarehousingForm> WarehousingProject::MakeForm()
{
    return std::make_unique<TWarehousingForm>();
}

void WarehousingProject::SetUp()
{
    store_ = std::make_unique<registry::ScopedStoreFile>(settings_.File(QStringLiteral("settings.reg")));
    project_ = std::make_unique<testing_support::TemplateProject>();
    ASSERT_TRUE(project_->IsOpen());
    anken_.symbol = QStringLiteral("WHS");
    anken_.NAME = QStringLiteral("入庫試験");
    anken_.DIR = project_->Folder();
    // Registered, as every project the program opens is: settings are written only into the
    // section of a registered project.
    ASSERT_TRUE(Tavrel::RefAnken(&anken_));
    selectAnken_.emplace(SelectAnken, &anken_);
    now_.emplace(vcl::SetNowForTesting, QDateTime(QDate(2024, 2, 10), QTime(10, 20, 30)));
    Tavrel::GetTVCondtion();
    Tavrel::ReadDSets(false);
    ASSERT_TRUE(Tavrel::ReadInputTargetMAP());
    ASSERT_TRUE(Inpts.Load());
    // These lists are globals that outlive a test, so they are emptied here as well as in
    // TearDown.
    Stock.clear();
    Stock.LastGoodsTurn.clear();
    // The shipments a set's components left behind belong to this test's project only.
    Sales.clear();
    StockPlaceMaster.clear();
    SupplierMaster.clear();
    SelectStockFolder.Clear();

    Tavrel::MovementsLinks links;
    links.SetButtonAndMenuEnabled = [this](int state) { commandStates_.push_back(state); };
    links.DispSelRowStockInf = [this] { ++selRowShows_; };
    movementsLinks_.emplace(Tavrel::SetMovementsLinks, links);
    Tavrel::MainListLinks list;
    // A refresh reads the list before it looks up the newest goods number, otherwise the form
    // would be shown the old row. The list of warehoused items can be empty, and front() needs at
    // least one entry.
    list.DispLatestInfo = [this](bool, bool) {
        ++refreshes_;
        ReloadStock();
        if (!form_->LastWarehousedList.empty())
            form_->StockReferenceManagement(form_->LastWarehousedList.front().品番);
    };
    mainListLinks_.emplace(Tavrel::SetMainListLinks, list);

    boxes_.emplace();
    form_ = MakeForm();
    form_->show();
    // The focus checks and typed keys need an active window, so SetUp waits until the form really
    // is active.
    QApplication::setActiveWindow(form_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
}

void WarehousingProject::TearDown()
{
    // SetUp may have stopped at a failed assertion before the boxes were made, so the optional is
    // tested first.
    if (boxes_) {
        EXPECT_EQ(boxes_->Pending(), 0u) << "an answer was queued for a box that never came";
    }
    // The form goes first, while the boxes, links and project it may use are still there. The
    // links capture this test and are taken back before its members die.
    form_.reset();
    boxes_.reset();
    mainListLinks_.reset();
    movementsLinks_.reset();
    Stock.clear();
    Stock.LastGoodsTurn.clear();
    // The shipments a set's components left behind belong to this test's project only.
    Sales.clear();
    StockPlaceMaster.clear();
    SupplierMaster.clear();
    now_.reset();
    selectAnken_.reset();
    EXPECT_TRUE(Tavrel::DeleteAnken(&anken_, false)); // the next test registers it anew
    project_.reset();
    store_.reset();
}

// Empty figures are stored as NULL, not 0. AddStock("P1", "部品1", "10") writes a stock row with 10
// and a history row W-P1 with 10; without a stock there is no history row.
void WarehousingProject::AddStock(const QString& goodsTurn, const QString& tradeName, const QString& stock,
                                  const QString& orderQuantity, int folder)
{
    Exec(QStringLiteral("INSERT INTO 在庫データ (品番, 商品名, 在庫数, 発注量, フォルダＩＤ) VALUES ('%1', '%2', %3, %4, %5)")
             .arg(goodsTurn, tradeName, stock.isEmpty() ? QStringLiteral("NULL") : stock,
                  orderQuantity.isEmpty() ? QStringLiteral("NULL") : orderQuantity)
             .arg(folder));
    // The list shows the count its history gives.
    if (!stock.isEmpty()) {
        // The ID is W- plus the goods number, which lets tests tell this row from those the form
        // writes.
        Exec(QStringLiteral("INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別) VALUES ('W-%1', '%1', %2, '2024/01/01', '090000', 0)")
                 .arg(goodsTurn, stock));
    }
    ReloadStock();
}

void WarehousingProject::AddGoodsMaster(const QString& goodsID, const QString& tradeName)
{
    Exec(QStringLiteral("INSERT INTO 商品マスタ (商品ID, 商品名, 備考) VALUES (%1, %2, '%3の備考')")
             .arg(Literal(QString(goodsID).replace(u'\'', u"''"_qs)), Literal(tradeName), tradeName));
}

void WarehousingProject::ReloadStock()
{
    // A failed assertion here leaves only this method; the caller carries on.
    ASSERT_TRUE(Stock.LoadStockList(QStringLiteral("SELECT * FROM 在庫データ ORDER BY 品番"), true));
}

void WarehousingProject::Type(QWidget* control, const QString& text)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus();
    QTest::keyClicks(control, text);
}

void WarehousingProject::Press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(control, key, modifiers);
}

void WarehousingProject::Empty(QWidget* control)
{
    // Keys act on the focused control, so the window is activated before the focus is set.
    QApplication::setActiveWindow(control->window());
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
}

void WarehousingProject::Leave()
{
    // The 品番 field is always an input; from it, the focus goes to the note.
    QWidget* other = QApplication::focusWidget() == form_->NoteEdit ? static_cast<QWidget*>(form_->URLEdit)
                                                                    : static_cast<QWidget*>(form_->NoteEdit);
    // Focusing the control that already has the focus would trigger no exit, hence the choice
    // between two fields.
    other->setFocus();
}

QString WarehousingProject::TextOf(const QWidget* control)
{
    if (auto* memo = qobject_cast<const TMemo*>(control))
        return memo->Text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    // A control that is neither a memo nor a line edit gives an empty string.
    return {};
}

bool WarehousingProject::IsReadOnly(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->isReadOnly();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->isReadOnly();
    // For controls without a read-only state, being hidden counts as read-only.
    return !control->isVisible();
}

void WarehousingProject::AnswerShortagesWhileAnotherCopyShipsP1(bool otherShips, int shippedOfP1, int p1Answer)
{
    if (!otherShips) {
        boxes_->Answer(vcl::IDYES); // P2
        return;
    }
    // The callback runs while P2's question is up. It writes the shipment and lowers the count
    // together, so that history and stock row agree.
    boxes_->AnswerAfter(
        [shippedOfP1] {
            testing_support::InAnotherCopy(u"INSERT INTO 販売データ (品番, ID, 出庫数, 販売日, 時刻, 種別) "
                                           "VALUES ('P1', 'OTHER', %1, '2026/01/02', '090000', 2)"_s.arg(shippedOfP1));
            testing_support::InAnotherCopy(u"UPDATE 在庫データ SET 在庫数 = 在庫数 - %1 WHERE 品番 = 'P1'"_s.arg(shippedOfP1));
        },
        vcl::IDYES); // P2
    boxes_->Answer(p1Answer);
    // After Yes for P1 the last box is a question and takes Yes; after No it is a notice and takes
    // OK.
    boxes_->Answer(p1Answer == vcl::IDYES ? vcl::IDYES : vcl::IDOK); // P2 again, or the refusal
}

// Passing the number of boxes shown so far as `from` leaves out earlier cases; a `from` at or past
// the end gives 0.
int WarehousingProject::TimesShown(const QString& text, std::size_t from) const
{
    int shown = 0;
    for (std::size_t i = from; i < boxes_->Shown().size(); ++i)
        shown += boxes_->Shown()[i].text == text ? 1 : 0;
    return shown;
}

} // namespace warehousing_testing
