/*
 * Builds a list of named closures that put one window on screen, hand it to the caller's look
 * function and take it away again. SetUp adds goods, their warehousing history and one shipment to
 * the project that the base fixture opens. Shots only collects the closures: they run later, on
 * the global forms that the base SetUp creates, so they must be run before TearDown frees those
 * forms. Forms that need nothing but showing share one generic closure. The others get their own,
 * which first sets up the selected row, the input data or the scripted modal answer they depend
 * on.
 */
#include "tests/support/forms/FormShots.h"

#include "app/FormList.h"
#include "app/ProgressFrm.h"
#include "printing/ABCPrintFrm.h"
#include "analysis/ParetoChartFrm.h"
#include "analysis/SummaryFrm.h"
#include "exchange/ImportTV12Frm.h"
#include "exchange/TakeOverProgressFrm.h"
#include "controls/XnsGrid.h"
#include "exchange/ImportForms.h"
#include "imaging/RemoveBackgroundFrm.h"
#include "mainwindow/MainFrm.h"
#include "movements/CalendarFrm.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingRefFrm.h"
#include "movements/WarehousingFrm.h"
#include "model/Globals.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// The first call handles the events already queued. The wait then keeps the event loop turning for
// 20 ms, so that short timers and the repaints they cause also get through before a window is
// looked at.
void Settled()
{
    QApplication::processEvents();
    QTest::qWait(20);
}

// Compares the exact class name of each widget in the application, so a class derived from the
// wanted one with its own meta object does not match. Returns null when no such widget exists at
// the moment of the call.
QWidget* FormOfClass(const char* className)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (qstrcmp(widget->metaObject()->className(), className) == 0)
            return widget;
    return nullptr;
}

// A form of the list that shows on its own: shown as a window at its default size.
FormShot PlainShot(const char* className)
{
    // The closure keeps the bare className pointer, so the characters must outlive the shot; only
    // the shot's name is a copy. The form is looked up when the shot runs, not when the list is
    // built.
    return {QString::fromLatin1(className), [className](const LookAtWindow& look) {
                QWidget* form = FormOfClass(className);
                // A fatal assertion leaves only this closure: the failure is recorded, look is not
                // called, and the caller goes on to its next step unless it checks for failures
                // itself.
                ASSERT_NE(form, nullptr) << className;
                form->show();
                Settled();
                look(*form);
                form->hide();
                Settled();
            }};
}

// The forms that show inside the main window or need a caller: their own shots below.
const std::set<QString>& CalledForms()
{
    // A form named here gets no plain shot, so it appears under its own name only if Shots adds
    // one by hand. TWarehousingForm and TStockFolderForm have none.
    static const std::set<QString> names{u"TMainForm"_s, u"TWarehousingForm"_s, u"TStockFolderForm"_s,
                                         u"TDeliveryForm"_s, u"TCalendarForm"_s,
                                         u"TremoveBackgroundForm"_s, u"TInventoryForm"_s, u"TReturnForm"_s,
                                         u"TWarehousingRefForm"_s, u"TImportTV12Form"_s, u"TInportForm"_s,
                                         u"TParetoChartForm"_s, u"TABCPrintForm"_s};
    return names;
}

// Puts the main window into the same starting state for the shots that need it. The list is filled
// only when the window was hidden, since the shots here leave the main window visible after they
// have looked. A shot that changes what the list should hold must therefore call DispLatestInfo
// itself.
void ShowMain()
{
    if (!MainForm->isVisible()) {
        MainForm->show();
        MainForm->DispLatestInfo(false, false);
    }
    // Selected again on each call, so that the row left by the shot before does not show in this
    // one.
    MainForm->StockGrid->SetRow(2);
    MainForm->DispSelRowStockInf();
    Settled();
}

// Leaves a running input of the docked form, as its cancel button does.
void CancelInput()
{
    // Both buttons are tested before they are clicked, because a click outside the matching state
    // would act as a fresh command. With neither state active only the wait is left.
    if (WarehousingForm->CancelBtn->isVisible())
        WarehousingForm->CancelBtn->click();
    if (MainForm->StockRefBtn->Down())
        MainForm->StockRefBtn->click();
    Settled();
}

// Makes a shot of the main window in one state. The name is the class name with the state added,
// so "-入庫" gives "TMainForm-入庫". The enter function may be null, which gives the plain window;
// otherwise it runs after the row is selected and before the look.
FormShot MainShot(const QString& state, std::function<void()> enter)
{
    return {u"TMainForm"_s + state, [enter](const LookAtWindow& look) {
                ShowMain();
                if (enter)
                    enter();
                // The docked form's history follows the selected row on a timer.
                EXPECT_TRUE(QTest::qWaitFor([] { return !WarehousingForm->HistoryRefTimer.isActive(); }, 3000));
                // The wait above reports a timer still running after 3 seconds but does not stop
                // the shot, so the cancelling below is reached and the next shot does not inherit
                // an open input.
                Settled();
                look(*MainForm);
                CancelInput();
            }};
}

} // namespace

void SampleProject::SetUp()
{
    MainWindowProject::SetUp();
    // A fatal assertion in the base SetUp returns only from that function. Without this check the
    // inserts below would run against a project that may not be open.
    if (HasFatalFailure())
        return;
    // The values in the calls below follow this column order. They agree among themselves: 原価 is
    // 仕入 plus a tenth (1200 gives 1320), and 在庫金額 is 在庫数 times 原価 (7 x 1320 = 9240). Change them
    // together.
    const QString columns = u"仕入日, 仕入, 仕入個数, 在庫数, 原価, 在庫金額, 販売価格"_s;
    AddStock(u"A0001"_s, columns, u"'2026/12/13', 1200, 10, 7, 1320, 9240, 2980"_s);
    AddStock(u"A0002"_s, columns, u"'2026/12/01', 850, 24, 24, 935, 22440, 1680"_s);
    AddStock(u"A0003"_s, columns, u"'2026/11/28', 4500, 3, 3, 4950, 14850, 9800"_s);
    AddStock(u"B0001"_s, columns, u"'2026/10/05', 98000, 2, 2, 107800, 215600, 158000"_s);
    // Each goods warehoused as its stock row says, so that the history and the sums agree.
    const struct {
        // Counts and costs repeat 仕入個数 and 原価 of the stock rows above, and the dates repeat 仕入日,
        // so a change to one table needs the same change in the other.
        const char16_t* goods;
        int count;
        const char16_t* date;
        int cost;
    } warehoused[] = {{u"A0001", 10, u"2026/12/13", 1320}, {u"A0002", 24, u"2026/12/01", 935},
                      {u"A0003", 3, u"2026/11/28", 4950}, {u"B0001", 2, u"2026/10/05", 107800}};
    // Counted up before use, so the four rows get the IDs W1 to W4.
    int id = 0;
    for (const auto& w : warehoused)
        Exec(u"INSERT INTO 入庫履歴 (ID, 品番, 入庫数, 日付, 時刻, 種別, 原価) VALUES ('W%1', '%2', %3, '%4', '090000', 0, %5)"_s
                 .arg(++id)
                 .arg(QString::fromUtf16(w.goods))
                 .arg(w.count)
                 .arg(QString::fromUtf16(w.date))
                 .arg(w.cost));
    // The 3 shipped are the difference between the 10 warehoused and the 7 in stock of A0001.
    // AddShipment does not lower the stock row, so that row has to be written with the remaining 7
    // from the start.
    AddShipment(u"A0001"_s, 3);
}

// Nothing is shown while the list is built. The order matters to a caller that runs the shots one
// after another, because they work on the same global forms and the last one changes the selected
// folder for good.
std::vector<FormShot> SampleProject::Shots()
{
    std::vector<FormShot> shots;
    // Plain shots come from the program's own creation list, so a form added there joins without a
    // change here, as long as it can be shown without data or a caller.
    for (const Tavrel::FormListEntry& entry : Tavrel::FormCreationList())
        if (!CalledForms().contains(QString::fromLatin1(entry.ClassName)))
            shots.push_back(PlainShot(entry.ClassName));

    // The background removal needs the picture it is given.
    shots.push_back({u"TremoveBackgroundForm"_s, [](const LookAtWindow& look) {
                         // A red disc of radius 90 in the middle of an even light grey ground: 400
                         // x 300 has its centre at 200,150, so the disc keeps 60 pixels of ground
                         // above and below.
                         QImage picture(400, 300, QImage::Format_RGB888);
                         picture.fill(QColor(230, 230, 235));
                         QPainter painter(&picture);
                         painter.setBrush(QColor(200, 30, 20));
                         painter.drawEllipse(QPoint(200, 150), 90, 90);
                         // The painter is ended before the save, so that the drawing is finished
                         // and the image is no longer being painted on.
                         painter.end();
                         const QString source = QDir::temp().filePath(u"gallery-source.png"_s);
                         // Fails the shot before the form is touched when the file cannot be
                         // written, rather than showing a form that points to no picture.
                         ASSERT_TRUE(picture.save(source));
                         removeBackgroundForm->SrcImagePath = source;
                         removeBackgroundForm->show();
                         Settled();
                         look(*removeBackgroundForm);
                         removeBackgroundForm->hide();
                         // Removed only after the form is hidden, so the path it was given stays
                         // valid for the whole time it is on screen.
                         QFile::remove(source);
                     }});

    // The old edition's take-over as it shows an installation found on the Wine prefix's drive.
    shots.push_back({u"TImportTV12Form"_s, [](const LookAtWindow& look) {
                         const QTemporaryDir prefix;
                         const QByteArray before = qgetenv("WINEPREFIX");
                         qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
                         // Lays out a small Wine prefix: the program folder lies under drive_c,
                         // and dosdevices holds the link that names it drive C. The link's target
                         // is relative and resolves from the link's own folder, so ../drive_c
                         // leads back to the prefix. Folders, link and variable are in place
                         // before the form is shown.
                         QDir().mkpath(prefix.path() + u"/drive_c/Program Files/tvfree"_s);
                         QDir().mkpath(prefix.path() + u"/dosdevices"_s);
                         QFile::link(u"../drive_c"_s, prefix.path() + u"/dosdevices/c:"_s);
                         ImportTV12Form->show();
                         Settled();
                         look(*ImportTV12Form);
                         ImportTV12Form->hide();
                         qputenv("WINEPREFIX", before);
                     }});

    // Made by the old edition's take-over for its length, not kept in the list.
    shots.push_back({u"TTakeOverProgressForm"_s, [](const LookAtWindow& look) {
                         // This form lives on the stack and is destroyed when the closure ends,
                         // which also takes it off the screen, so there is no hide here.
                         TTakeOverProgressForm form;
                         form.show();
                         form.ProgressBar->SetPosition(40);
                         Settled();
                         look(form);
                     }});

    // Made by the load when needed, not kept in the list.
    shots.push_back({u"TProgressForm"_s, [](const LookAtWindow& look) {
                         TProgressForm form;
                         form.show();
                         // As the load shows it: the logo drawn, the titles in, half way.
                         form.DispLogoInterface();
                         // Waits up to 5 seconds for the label to appear. A timeout is reported as
                         // a failure, but the shot still goes on to the look.
                         EXPECT_TRUE(QTest::qWaitFor([&form] { return form.BaseLabel->isVisible(); }, 5000));
                         Settled();
                         form.Progress(50);
                         look(form);
                     }});

    // The main window in its states: first plain, then with one toolbar button pressed for each.
    // MainShot undoes the pressed state after the look, so these shots can follow one another.
    shots.push_back(MainShot(QString(), nullptr));
    shots.push_back(MainShot(u"-在庫参照"_s, [] { MainForm->StockRefBtn->click(); }));
    shots.push_back(MainShot(u"-入庫"_s, [] { MainForm->WarehousingBtn->click(); }));
    shots.push_back(MainShot(u"-在庫追加"_s, [] { MainForm->AddStockBtn->click(); }));
    shots.push_back(MainShot(u"-在庫変更"_s, [] { MainForm->StockChangeBtn->click(); }));
    shots.push_back({u"TDeliveryForm"_s, [](const LookAtWindow& look) {
                         ShowMain();
                         ScriptedModal modal;
                         // Registered before the click, because the click is what opens the form.
                         // The handler shows the form, looks and closes it, so the look happens
                         // inside the click and not after it.
                         modal.On<TDeliveryForm>([&](TDeliveryForm& form) {
                             form.show();
                             Settled();
                             look(form);
                             form.Close();
                         });
                         MainForm->ShipmentBtn->click();
                         Settled();
                     }});
    // The history dialogs on the selected row, as the main window's commands open them.
    const auto historyShot = [](const QString& name, TSpeedButton* TMainForm::*command, auto* form) {
        using Form = std::remove_pointer_t<decltype(form)>;
        // The command is a pointer to a member, so the button is read from MainForm when the shot
        // runs. Of the form argument only the type is used, to choose the handler; the pointer
        // itself is not captured.
        return FormShot{name, [command](const LookAtWindow& look) {
                            ShowMain();
                            // Comes after the row is selected and before the click, since a Qt
                            // button that is disabled ignores click().
                            MainForm->SetButtonAndMenuEnabled(0);
                            ScriptedModal modal;
                            modal.On<Form>([&](Form& shown) {
                                shown.show();
                                Settled();
                                look(shown);
                                shown.Close();
                            });
                            (MainForm->*command)->click();
                            Settled();
                        }};
    };
    // The null pointers are only a way to pass the form's type to a generic lambda; nothing reads
    // through them.
    shots.push_back(historyShot(u"TInventoryForm"_s, &TMainForm::InventoryBtn, static_cast<TInventoryForm*>(nullptr)));
    shots.push_back(historyShot(u"TReturnForm"_s, &TMainForm::ShipmentReturnBtn, static_cast<TReturnForm*>(nullptr)));
    shots.push_back(
        historyShot(u"TWarehousingRefForm"_s, &TMainForm::WarehousingRefBtn, static_cast<TWarehousingRefForm*>(nullptr)));
    // The stock import dialog with a small read table, its columns linked by equal names.
    shots.push_back({u"TInportForm"_s, [](const LookAtWindow& look) {
                         // The first row holds the column titles and the rows after it the goods.
                         // The second of these has an empty memo, so the picture also covers a
                         // cell without text.
                         InportForm->ReadTable = {{u"品番"_s, u"商品名"_s, u"仕入個数"_s, u"仕入日"_s, u"メモ"_s},
                                                  {u"A0101"_s, u"ボールペン 黒"_s, u"10"_s, u"2026/12/01"_s, u"特売"_s},
                                                  {u"A0102"_s, u"ノート A5"_s, u"24"_s, u"2026/12/02"_s, QString()}};
                         InportForm->IsPasteMode = false;
                         InportForm->show();
                         Settled();
                         look(*InportForm);
                         InportForm->hide();
                         // The form is global and outlives the shot, so the sample rows are taken
                         // out again.
                         InportForm->ReadTable.clear();
                     }});
    shots.push_back({u"TCalendarForm"_s, [](const LookAtWindow& look) {
                         TEdit field;
                         field.SetText(u"2026/12/13"_s);
                         CalendarForm->TargetEdit = &field;
                         CalendarForm->show();
                         Settled();
                         look(*CalendarForm);
                         CalendarForm->hide();
                         // The field is a local of this closure while CalendarForm lives on. The
                         // pointer has to be cleared before the field is destroyed, or the form
                         // would keep a dangling one.
                         CalendarForm->TargetEdit = nullptr;
                     }});
    // The summary window on each of its computed kinds.
    for (const auto& [kind, press] : {std::pair{u"-ABC分析表"_s, +[] { SummaryForm->ABCAnlizeBtn->click(); }},
                                       std::pair{u"-月別集計表"_s, +[] { SummaryForm->MonthSummaryBtn->click(); }},
                                       std::pair{u"-日別集計表"_s, +[] { SummaryForm->DaySummaryBtn->click(); }},
                                       std::pair{u"-入出庫一覧表"_s, +[] { SummaryForm->WarehousingShipmentBtn->click(); }}})
        shots.push_back({u"TSummaryForm"_s + kind, [press](const LookAtWindow& look) {
                             // The four kinds share one form, so each shot presses its own button
                             // and does not count on what an earlier shot left. The plus sign
                             // before the lambdas above turns them into plain function pointers,
                             // which gives the pairs the one type that the list needs.
                             SummaryForm->show();
                             press();
                             Settled();
                             look(*SummaryForm);
                             SummaryForm->hide();
                             Settled();
                         }});
    // The Pareto chart of the ABC analysis the summary window showed last.
    shots.push_back({u"TParetoChartForm"_s, [](const LookAtWindow& look) {
                         // Runs the analysis itself, so the shot also works alone or in another
                         // order. The summary window is hidden before the chart appears.
                         SummaryForm->show();
                         SummaryForm->ABCAnlizeBtn->click();
                         SummaryForm->hide();
                         ParetoChartForm->show();
                         Settled();
                         look(*ParetoChartForm);
                         ParetoChartForm->hide();
                         Settled();
                     }});
    // The summary print dialog over the month summary the summary window shows.
    shots.push_back({u"TABCPrintForm"_s, [](const LookAtWindow& look) {
                         SummaryForm->show();
                         SummaryForm->MonthSummaryBtn->click();
                         SummaryForm->hide();
                         // The grid and the year are handed over after the month summary has been
                         // computed, so that both belong to the table the dialog is to print.
                         ABCPrintForm->SummaryGrid = SummaryForm->SummaryGrid;
                         ABCPrintForm->SummaryYear = SummaryOption.MonthSummaryYear;
                         ABCPrintForm->show();
                         Settled();
                         look(*ABCPrintForm);
                         ABCPrintForm->hide();
                         Settled();
                     }});
    // Last: it leaves a virtual folder without a condition selected, so the list is empty.
    shots.push_back(MainShot(u"-仮想フォルダ"_s, [] {
        // ShowMain has already filled the list for the folder selected before, so it is filled
        // again after the change. No code here selects the root folder afterwards: a main window
        // shot added after this one would start from the empty list.
        SelectNewFolder(90, u"{NO-CONDITION}"_s);
        MainForm->DispLatestInfo(false, false);
        MainForm->UpdateSrchCondDisp(); // as choosing the folder in the panel does
    }));
    return shots;
}

} // namespace testing_support
