// A shop's day on a project made from the template by the project window, with --rows N items
// (10,000 unless given) brought in by the stock import, every step pressed through the
// program's own windows offscreen as the day's test presses them: the import, a warehousing
// by hand, a shipment to an address found by its zip code, that shipment changed, another
// cancelled, a take-back, a stocktaking, the stock list as PDF, a quick search with item tags
// of the rows it found and the whole list again, a bill, the summaries with the movement list
// as CSV, the stock CSV export, closing the project, a backup, its restore under a new symbol,
// and opening the project again. Each step is timed beside the bare engine doing the same work: the statements
// the step ran, captured during the first (untimed) day and replayed on a copy of the project
// as it stood before that day, on connections opened and keyed before timing, once with the
// program's text rules and once with the engine's. The backup's bare side is the engine's
// online backup of the file, the restore's a copy of the backed-up file; a step that runs no
// statement (the PDF pages) prints ours alone. The day runs --runs R times after the first
// (7 unless given), each on a project of its own; every figure is the median of those days.
#include "app/AddAnkenFrm.h"
#include "app/BackupAnkenFrm.h"
#include "app/FormList.h"
#include "app/ManageFrm.h"
#include "app/ManageListView.h"
#include "app/RestoreFrm.h"
#include "app/Wiring.h"
#include "bench/BenchTiming.h"
#include "bench/GeneratedProject.h"
#include "bench/StatementReplay.h"
#include "controls/XnsGrid.h"
#include "controls/XnsSrchItemEdit.h"
#include "exchange/ExportColumnList.h"
#include "exchange/ExportFrm.h"
#include "exchange/ImportForms.h"
#include "foundation/ProcessMemory.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/setFolderNameFrm.h"
#include "mainwindow/MainFrm.h"
#include "model/AnkenRecords.h"
#include "model/BackupSettings.h"
#include "model/FldDef.h"
#include "model/Globals.h"
#include "model/SalesData.h"
#include "model/WSHistory.h"
#include "model/ZipList.h"
#include "model/analysis/PeriodSummary.h"
#include "movements/DeliveryFrm.h"
#include "movements/InventoryFrm.h"
#include "movements/MovementHistoryGrid.h"
#include "movements/ReturnFrm.h"
#include "movements/WarehousingFrm.h"
#include "platform/shell/FilePicker.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/NarrowText.h"
#include "printing/DocumentFrm.h"
#include "printing/ItemDisplayPrintFrm.h"
#include "printing/StockListPrintFrm.h"
#include "analysis/SummaryFrm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Plays the shop owner at the modal forms: each form class gets what to do; a form nobody
// expected is closed and stops the bench, as its figures would time something else.
class ModalAnswers {
public:
    ModalAnswers()
    {
        previous_ = vcl::SetModalResponder([this](TForm& form) {
            const auto script = scripts_.find(typeid(form));
            if (script == scripts_.end()) {
                std::fprintf(stderr, "bench stopped: an unexpected window %s\n", form.metaObject()->className());
                std::exit(1);
            }
            script->second(form);
        });
    }
    ~ModalAnswers() { vcl::SetModalResponder(previous_); }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    template <typename Form>
    void On(std::function<void(Form&)> script)
    {
        scripts_[typeid(Form)] = [script](TForm& form) { script(static_cast<Form&>(form)); };
    }

private:
    std::map<std::type_index, std::function<void(TForm&)>> scripts_;
    vcl::ModalResponder previous_;
};

// Every question is answered Yes, every notice OK; the last text is kept for the checks.
QString lastBox;

// The files the pickers hand over next.
std::optional<QString> nextOpen;
std::optional<QString> nextSave;

// One step of the day: ours each day, both bare sides beside it, the statements of the first day.
struct StepFigures {
    std::string name;
    enum class Bare { Replay, OnlineBackup, FileCopy } bare = Bare::Replay;
    std::vector<std::string> statements;
    std::size_t commits = 0;
    std::size_t others = 0; // statements on other files (the program's settings), not replayed
    double first = 0;
    std::vector<double> ours;
    std::vector<double> program;
    std::vector<double> engine;
};

// One day's bare side: its copies of the project as it stood before the day, keyed before timing.
struct BareDay {
    QString folder;
    QString programPath;
    QString enginePath;
    std::unique_ptr<bench::BareReplay> program;
    std::unique_ptr<bench::BareReplay> engine;
};

class ShopDayBench {
public:
    ShopDayBench(QString root, int items, int days) : root_(std::move(root)), items_(items), days_(days) {}

    void Run();
    void Print() const;

private:
    // Times one step of the day as ours, then the same work by the bare engine; Begin and End
    // do the same for a step that ends in another window's handler.
    void Time(const char* name, const std::function<void()>& ours, StepFigures::Bare bare = StepFigures::Bare::Replay);
    void Begin(const char* name, StepFigures::Bare bare = StepFigures::Bare::Replay);
    void End();
    void PrepareBare();
    void TheDay();
    void CreateProject();
    void WorkInProject(const std::function<void()>& work);
    void SelectProject(const QString& symbol);
    void SelectStockRow(const QString& goods);
    static int StockRow(const QString& goods);
    QString WriteCp932(const QString& name, const QString& text) const;
    void AnswerOneLine(const QString& name);
    static bool ClickHistoryRow(XnsGrid& grid, const std::function<bool(const ClsWSHistory&)>& which);

    QString root_;
    int items_;
    int days_;
    int day_ = 0;      // 0: the capturing day, not counted
    std::size_t step_ = 0;
    std::vector<StepFigures> steps_;
    std::vector<double> dayOurs_, dayProgram_, dayEngine_;
    std::vector<double> dayOursEngine_; // ours over the steps that have a bare side
    double dayOursSum_ = 0, dayProgramSum_ = 0, dayEngineSum_ = 0, dayOursEngineSum_ = 0;

    QString folder_;   // this day's folder
    QString symbol_;   // this day's project
    QString project_;  // its folder
    QString backup_;   // the backup this day made
    BareDay bare_;
    ModalAnswers modal_;
    std::optional<bench::StatementCapture> capture_;
    // Run on the capturing day after a step whose statements the bare side cannot run: its
    // statements are replayed instead. Cleared when the step ends.
    std::function<void()> bareReference_;
    QElapsedTimer clock_;
};

// Types as a person does, into the control with the focus.
void Type(QWidget* control, const QString& text)
{
    QApplication::setActiveWindow(control->window());
    control->setFocus();
    QTest::keyClicks(control, text);
}

QString Symbol(int day)
{
    return u"SHOP%1"_s.arg(day);
}

void ShopDayBench::Time(const char* name, const std::function<void()>& ours, StepFigures::Bare bare)
{
    Begin(name, bare);
    ours();
    End();
}

void ShopDayBench::Begin(const char* name, StepFigures::Bare bare)
{
    bench::Require(!capture_ && !clock_.isValid(), "one step at a time");
    if (day_ == 0) {
        steps_.emplace_back().name = name;
        steps_.back().bare = bare;
    }
    bench::Require(step_ < steps_.size() && steps_[step_].name == name, "the day's steps in their order");
    if (day_ == 0)
        capture_.emplace(project_ + u"/tvpro.mdb"_s);
    clock_.start();
}

void ShopDayBench::End()
{
    const double ms = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    clock_.invalidate();
    StepFigures& figures = steps_[step_++];
    const std::function<void()> bareReference = std::exchange(bareReference_, nullptr);
    if (day_ == 0) {
        figures.first = ms;
        figures.commits = capture_->Commits();
        figures.others = capture_->Others();
        figures.statements = capture_->Take();
        capture_.reset();
        if (bareReference) {
            bench::StatementCapture reference(project_ + u"/tvpro.mdb"_s);
            bareReference();
            figures.statements = reference.Take();
        }
    } else {
        figures.ours.push_back(ms);
        dayOursSum_ += ms;
    }
    // The bare side of the first day warms its connections and is not counted either.
    double program = 0;
    double engine = 0;
    switch (figures.bare) {
    case StepFigures::Bare::Replay:
        try {
            if (!figures.statements.empty()) {
                program = bench::ElapsedMs([&] { bare_.program->Run(figures.statements); });
                engine = bench::ElapsedMs([&] { bare_.engine->Run(figures.statements); });
            }
        } catch (const std::exception& error) {
            // The windows' handlers would take the failure for theirs: it ends the bench here.
            std::fprintf(stderr, "bench stopped: the bare replay of \"%s\" failed: %s\n", figures.name.c_str(),
                         error.what());
            std::exit(1);
        }
        break;
    case StepFigures::Bare::OnlineBackup: {
        // The engine's online backup of each copy into a new file, as a backup makes one.
        const auto backup = [](sqlite3* from, const QString& target) {
            sqlite3* to = bench::OpenBare(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
            const bool done = copy && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
            const bool finished = sqlite3_backup_finish(copy) == SQLITE_OK;
            sqlite3_close(to);
            bench::Require(done && finished, "the bare online backup");
        };
        sqlite3* fromProgram = bench::OpenBareKeyed(bare_.programPath, SQLITE_OPEN_READONLY);
        sqlite3* fromEngine = bench::OpenBareKeyed(bare_.enginePath, SQLITE_OPEN_READONLY);
        program = bench::ElapsedMs([&] { backup(fromProgram, bare_.folder + u"/backup-program.mdb"_s); });
        engine = bench::ElapsedMs([&] { backup(fromEngine, bare_.folder + u"/backup-engine.mdb"_s); });
        sqlite3_close(fromProgram);
        sqlite3_close(fromEngine);
        break;
    }
    case StepFigures::Bare::FileCopy:
        // The backed-up file copied into a new project folder, as the restore takes it back.
        for (const auto& [from, to, ms] : {std::tuple{u"backup-program"_s, u"restored-program"_s, &program},
                                          std::tuple{u"backup-engine"_s, u"restored-engine"_s, &engine}}) {
            *ms = bench::ElapsedMs([&] {
                bench::Require(QDir().mkpath(bare_.folder + u'/' + to) &&
                                   QFile::copy(bare_.folder + u'/' + from + u".mdb"_s,
                                               bare_.folder + u'/' + to + u"/tvpro.mdb"_s),
                               "the bare copy of the backup");
            });
        }
        break;
    }
    if (day_ > 0 && (figures.bare != StepFigures::Bare::Replay || !figures.statements.empty()))
        dayOursEngineSum_ += figures.ours.back();
    if (day_ > 0) {
        figures.program.push_back(program);
        figures.engine.push_back(engine);
        dayProgramSum_ += program;
        dayEngineSum_ += engine;
    }
}

QString ShopDayBench::WriteCp932(const QString& name, const QString& text) const
{
    const AnsiString bytes = ToNarrowString(text);
    QFile file(folder_ + u'/' + name);
    bench::Require(file.open(QIODevice::WriteOnly) &&
                       file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()),
                   "writing the supplier's CSV");
    return file.fileName();
}

void ShopDayBench::AnswerOneLine(const QString& name)
{
    modal_.On<TsetFolderNameForm>([name](TsetFolderNameForm& form) {
        form.FolderNameEdit->SetText(name);
        form.ShipmentChangeBtn->click();
    });
}

int ShopDayBench::StockRow(const QString& goods)
{
    const int col = DSets[static_cast<std::size_t>(dfGoodsTurn)].GridCol;
    for (int row = 2; row < MainForm->StockGrid->RowCount(); ++row)
        if (MainForm->StockGrid->GetDispCellStr(row, col) == goods)
            return row;
    return -1;
}

// Clicks the list row of the goods, as the shop owner picks it.
void ShopDayBench::SelectStockRow(const QString& goods)
{
    const int row = StockRow(goods);
    bench::Require(row >= 2, "the goods in the list");
    XnsGrid* grid = MainForm->StockGrid;
    grid->SetRow(row);
    grid->SetSelection({1, row, grid->ColCount() - 1, row});
    QApplication::processEvents();
}

bool ShopDayBench::ClickHistoryRow(XnsGrid& grid, const std::function<bool(const ClsWSHistory&)>& which)
{
    for (int row = 2; row < grid.RowCount(); ++row) {
        const ClsWSHistory* merged = Tavrel::HistoryRowObject(grid, row);
        if (merged && which(*merged)) {
            const TRect cell = grid.CellRect(1, row);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
            return true;
        }
    }
    return false;
}

void ShopDayBench::CreateProject()
{
    modal_.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
        form.SymbolEdit->SetText(symbol_);
        form.NameEdit->SetText(u"文具店"_s);
        form.PrjPosEdit->SetText(project_);
        form.OkBtn->click();
    });
    ManageForm->AddMenu->trigger();
    bench::Require(ManageForm->SelectedAnken() && ManageForm->SelectedAnken()->symbol == symbol_, "the new project");
    bench::Require(QFileInfo(project_ + u"/tvpro.mdb"_s).isFile(), "the new project's file");
}

void ShopDayBench::SelectProject(const QString& symbol)
{
    for (int row = 0; row < ManageForm->StocksListView->topLevelItemCount(); ++row)
        if (ManageForm->StocksListView->topLevelItem(row)->text(0) == symbol)
            ManageForm->StocksListView->SetItemIndex(row);
    bench::Require(ManageForm->SelectedAnken() && ManageForm->SelectedAnken()->symbol == symbol, "selecting the project");
}

// Opens the selected project from the project window and runs the work in its main window.
void ShopDayBench::WorkInProject(const std::function<void()>& work)
{
    bool ran = false;
    modal_.On<TMainForm>([&](TMainForm&) {
        ran = true;
        MainForm->show(); // as its modal showing does
        work();
        if (MainForm->isVisible())
            MainForm->EndBtn->click();
    });
    ManageForm->RunBtn->click();
    bench::Require(ran, "opening the project");
}

void ShopDayBench::Run()
{
    for (day_ = 0; day_ <= days_; ++day_) {
        std::printf("%s day %d of %d...\n", day_ == 0 ? "capturing" : "timing", day_, days_);
        std::fflush(stdout);
        step_ = 0;
        dayOursSum_ = dayProgramSum_ = dayEngineSum_ = dayOursEngineSum_ = 0;
        folder_ = root_ + u"/day%1"_s.arg(day_);
        bench::Require(QDir().mkpath(folder_ + u"/backup"_s), "the day's folder");
        symbol_ = Symbol(day_);
        project_ = folder_ + u"/SHOP"_s;
        Tavrel::SaveBackupDir(folder_ + u"/backup"_s);
        Tavrel::SaveIntervalOfBackup(Tavrel::LoadIntervalOfBackup(), 0);
        CreateProject();

        TheDay();

        bare_ = {};
        // The day's files go with it; a machine shared with others keeps its disk.
        bench::Require(QDir(folder_).removeRecursively(), "removing the day's files");
        if (day_ > 0) {
            dayOurs_.push_back(dayOursSum_);
            dayOursEngine_.push_back(dayOursEngineSum_);
            dayProgram_.push_back(dayProgramSum_);
            dayEngine_.push_back(dayEngineSum_);
        }
    }
}

// The bare side's copies of the project as the day's work finds it, opened once by the
// program (which brings its tables up to date).
void ShopDayBench::PrepareBare()
{
    bare_ = {};
    bare_.folder = folder_ + u"/bare"_s;
    bare_.programPath = bare_.folder + u"/program.mdb"_s;
    bare_.enginePath = bare_.folder + u"/engine.mdb"_s;
    bench::Require(QDir().mkpath(bare_.folder) && QFile::copy(project_ + u"/tvpro.mdb"_s, bare_.programPath) &&
                       QFile::copy(project_ + u"/tvpro.mdb"_s, bare_.enginePath),
                   "the bare copies");
    bare_.program = std::make_unique<bench::BareReplay>(bare_.programPath, bench::BareRules::Program);
    bare_.engine = std::make_unique<bench::BareReplay>(bare_.enginePath, bench::BareRules::Engine);
    ::sync(); // what the set-up wrote reaches the disk before anything is timed
}

void ShopDayBench::TheDay()
{
    const QString restored = Symbol(day_) + u"R"_s;
    WorkInProject([&] {
        PrepareBare();
        // The supplier's list of every item, through the stock import.
        QString csv = u"品番,商品名,仕入個数,仕入,仕入先\r\n"_s;
        for (int i = 0; i < items_; ++i)
            csv += u"I%1,商品%2,%3,%4,%5\r\n"_s.arg(i, 6, 10, QChar(u'0'))
                       .arg(i)
                       .arg(10 + i % 20)
                       .arg(100 + i % 50)
                       .arg(i % 2 ? u"文具問屋"_s : u"紙商店"_s);
        nextOpen = WriteCp932(u"入荷.csv"_s, csv);
        {
            AnswerOneLine(u"問屋の入荷"_s);
            modal_.On<TInportForm>([](TInportForm& form) { form.OkBtn->click(); });
            Time("stock import of the items", [] { MainForm->InputStockDataMenu->trigger(); });
            bench::Require(lastBox == u"CSVファイルから在庫データの取り込みが終了しました。"_s, "the stock import");
            bench::Require(MainForm->StockGrid->RowCount() - 2 == items_, "the imported items listed");
        }

        // One goods by hand through the docked warehousing form.
        Time("warehousing by hand", [] {
            MainForm->WarehousingBtn->click();
            TWarehousingForm& w = *WarehousingForm;
            w.GoodsTurnEdit->Clear();
            Type(w.GoodsTurnEdit, u"B-001"_s);
            w.TradeNameEdit->SetText(u"ボールペン"_s);
            w.StockingFeeEdit->Clear();
            Type(w.StockingFeeEdit, u"150"_s);
            w.NStockEdit->Clear();
            Type(w.NStockEdit, u"12"_s);
            w.WarehousingManagementBtn->click();
        });
        bench::Require(lastBox.startsWith(u"品番[B-001]"_s) && StockRow(u"B-001"_s) >= 2, "the warehousing by hand");

        const QString shipped = u"I%1"_s.arg(items_ / 2, 6, 10, QChar(u'0'));
        const QString cancelled = u"I%1"_s.arg(items_ / 3, 6, 10, QChar(u'0'));
        // A shipment to a customer whose address comes from the zip code.
        modal_.On<TDeliveryForm>([](TDeliveryForm& d) {
            Type(d.SalesNumberEdit, u"5"_s);
            Type(d.SellingPriceEdit, u"300"_s);
            d.ShipmentNameEdit->SetText(u"丸の内商事"_s);
            d.ZipNumberEdit->SetText(u"1000005"_s);
            d.ZipToAddressBtn->click();
            d.Address2Edit->SetText(u"一丁目一番"_s);
            d.ShipmentManagementBtn->click();
        });
        SelectStockRow(shipped);
        Time("a shipment with a zip-code address", [] { MainForm->ShipmentBtn->click(); });
        SelectStockRow(cancelled);
        Time("another shipment", [] { MainForm->ShipmentBtn->click(); });

        // The first shipment changed from five to four through the shipment reference.
        modal_.On<TDeliveryForm>([](TDeliveryForm& d) {
            bench::Require(ClickHistoryRow(*d.ShipmentGrid,
                                           [](const ClsWSHistory& h) {
                                               return h.IsShipment && h.Kind == skShipment && h.ShipmentCount.value == 5;
                                           }),
                           "the shipment in the reference");
            d.ShipmentChangeBtn->click();
            Type(d.SalesNumberEdit, u"4"_s);
            d.ShipmentChangeBtn->click();
            d.CancelBtn->click();
        });
        SelectStockRow(shipped);
        Time("a shipment changed", [] { MainForm->ShipmentReferenceBtn->click(); });
        bench::Require(lastBox == u"出庫情報の変更をしてもよろしいですか"_s, "the shipment change");

        // The other one cancelled.
        modal_.On<TDeliveryForm>([](TDeliveryForm& d) {
            bench::Require(ClickHistoryRow(*d.ShipmentGrid,
                                           [](const ClsWSHistory& h) { return h.IsShipment && h.Kind == skShipment; }),
                           "the shipment to cancel");
            d.ShipmentCancelBtn->click();
            d.CancelBtn->click();
        });
        SelectStockRow(cancelled);
        Time("a shipment cancelled", [] { MainForm->ShipmentReferenceBtn->click(); });

        // One of the changed shipment taken back.
        modal_.On<TReturnForm>([](TReturnForm& f) {
            bench::Require(ClickHistoryRow(*f.ShipmentGrid,
                                           [](const ClsWSHistory& h) { return h.IsShipment && h.Kind == skShipment; }),
                           "the shipment to take back");
            f.ReturnBtn->click();
            f.SalesNumberEdit->Clear();
            Type(f.SalesNumberEdit, u"1"_s);
            f.ReturnBtn->click();
            f.CancelBtn->click();
        });
        SelectStockRow(shipped);
        Time("a take-back", [] { MainForm->ShipmentReturnBtn->click(); });

        // A stocktaking that finds two fewer than the book.
        modal_.On<TInventoryForm>([](TInventoryForm& f) {
            f.InventoryBtn->click();
            const int book = f.NumberRemainEdit->Text().toInt();
            f.NumberRemainEdit->Clear();
            Type(f.NumberRemainEdit, QString::number(book - 2));
            f.InventoryBtn->click();
            f.CancelBtn->click();
        });
        SelectStockRow(shipped);
        Time("a stocktaking", [] { MainForm->InventoryBtn->click(); });
        bench::Require(lastBox == u"棚卸処理を実行してもよろしいですか"_s, "the stocktaking");

        // The stock list as PDF with goods number, name, count and value.
        nextSave = folder_ + u"/在庫一覧.pdf"_s;
        modal_.On<TStockListPrintForm>([](TStockListPrintForm& f) {
            for (const QString& name : {u"品番"_s, u"商品名"_s, u"在庫数"_s, u"在庫金額"_s})
                for (int i = 0; i < f.ReadDataLV->topLevelItemCount(); ++i)
                    if (f.RowField(i)->GetFieldName() == name && !f.RowChecked(i)) {
                        QTreeWidgetItem* item = f.ReadDataLV->topLevelItem(i);
                        f.ReadDataLV->scrollToItem(item);
                        const QRect r = f.ReadDataLV->visualItemRect(item);
                        QTest::mouseClick(f.ReadDataLV->viewport(), Qt::LeftButton, {}, QPoint(5, r.center().y()));
                    }
            f.StockListPDFBtn->click();
            f.CancelBtn->click();
        });
        Time("the stock list as PDF", [] { MainForm->StockListPrintMenu->trigger(); });
        bench::Require(QFileInfo(*nextSave).size() > 0, "the stock list's PDF");

        // A quick search by trade name, the item tags of the rows it found (a shop prints no
        // more than the tag sheet takes), and the whole list again.
        Time("a quick search", [&] {
            MainForm->TradeNameEdit->SetText(u"商品12"_s);
            MainForm->QuickSrchBtn->click();
        });
        bench::Require(MainForm->StockGrid->RowCount() - 2 < items_ / 2, "the quick search");
        if (day_ == 0)
            std::printf("(the quick search finds %d rows, each given an item tag)\n", MainForm->StockGrid->RowCount() - 2);
        // Each with its goods number's barcode.
        nextSave = folder_ + u"/値札.pdf"_s;
        modal_.On<TItemDisplayPrintForm>([](TItemDisplayPrintForm& f) {
            f.AllDataRBtn->SetChecked(true);
            f.OnePrintRBtn->SetChecked(true);
            f.GoodsTurnRBtn->SetChecked(true);
            f.BarTypeCBox->SetItemIndex(0);
            f.StockListPDFBtn->click();
            f.CancelBtn->click();
        });
        Time("item tags of the found rows as PDF", [] { MainForm->ItemDisplayMenu->trigger(); });
        bench::Require(QFileInfo(*nextSave).size() > 0, "the item tags' PDF");

        Time("the whole list again", [] {
            MainForm->TradeNameEdit->SetText(QString());
            MainForm->QuickSrchBtn->click();
        });
        bench::Require(MainForm->StockGrid->RowCount() - 2 == items_ + 1, "the whole list again");

        // A bill for the changed shipment, from its shipment reference.
        nextSave = folder_ + u"/請求書.pdf"_s;
        modal_.On<TDocumentForm>([](TDocumentForm& d) {
            d.PdfBtn->click();
            d.CloseBtn->click();
        });
        modal_.On<TDeliveryForm>([](TDeliveryForm& d) {
            bench::Require(ClickHistoryRow(*d.ShipmentGrid,
                                           [](const ClsWSHistory& h) {
                                               return h.IsShipment && h.Kind == skShipment && h.ShipmentCount.value == 4;
                                           }),
                           "the shipment to bill");
            d.MakeBillBtn->click();
            d.CancelBtn->click();
        });
        SelectStockRow(shipped);
        Time("a bill as PDF", [] { MainForm->ShipmentReferenceBtn->click(); });
        bench::Require(QFileInfo(*nextSave).size() > 0, "the bill's PDF");

        // The summaries: the ABC analysis, the month summary and the movement list as CSV.
        modal_.On<TSummaryForm>([&](TSummaryForm& form) {
            End();
            Time("the ABC analysis by stock value", [&] {
                form.ABCAnlizeBtn->click();
                form.StockMoneyRBtn->click();
            });
            // The held costs' functions exist on the program's connection alone: the bare side
            // runs the statements of the same sums with each movement joined with its stock row,
            // as the summary benchmark's does.
            bareReference_ = [] {
                std::vector<typMonthSummary> joined;
                bench::Require(Tavrel::GetMonthSummaryData(joined, Tavrel::SummaryCostRead::Joined),
                               "the joined month summary");
            };
            Time("the month summary", [&] {
                form.MonthSummaryBtn->click();
                form.SummaryGrid->grab(); // the totals row is written as it is painted
            });
            Time("the warehousing/shipment list", [&] {
                form.WarehousingShipmentBtn->click();
                form.SummaryGrid->grab();
            });
            bench::Require(form.SummaryGrid->RowCount() > items_, "the movement list");
            nextSave = folder_ + u"/入出庫一覧.csv"_s;
            Time("the warehousing/shipment list as CSV", [&] { form.CSVOutBtn->click(); });
            bench::Require(QFileInfo(*nextSave).size() > 0, "the movement list's CSV");
            form.CloseBtn->click();
        });
        Begin("opening the summary window");
        MainForm->SummaryMenu->trigger();
        bench::Require(!clock_.isValid(), "the summary window");

        // The stock as CSV with the columns the day's test exports.
        nextSave = folder_ + u"/在庫.csv"_s;
        modal_.On<TExportForm>([](TExportForm& form) {
            const QStringList exported{u"品番"_s, u"商品ID"_s, u"仕入先"_s, u"商品名"_s, u"仕入"_s};
            TExportColumnList& list = *form.ReadDataLV;
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                QTreeWidgetItem* const item = list.topLevelItem(i);
                const ExportColumnEntry* const entry = list.EntryOf(list.indexFromItem(item));
                if (!entry || entry->Checked == exported.contains(entry->Caption()))
                    continue;
                list.scrollToItem(item);
                const QRect rect = list.visualItemRect(item);
                QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(8, rect.center().y()));
            }
            form.CSVOutBtn->click();
            form.CancelBtn->click();
        });
        Time("the stock as CSV", [] { MainForm->OutputStockDataMenu->trigger(); });
        bench::Require(QFileInfo(*nextSave).size() > items_ * 10, "the stock CSV");

        Time("closing the project", [] { MainForm->EndBtn->click(); });
    });

    // A backup from the project window, restored under a new symbol.
    {
        modal_.On<TBackupAnkenForm>([](TBackupAnkenForm& form) { form.OkBtn->click(); });
        Time("a backup", [] { ManageForm->BackupBtn->click(); }, StepFigures::Bare::OnlineBackup);
        bench::Require(lastBox == u"在庫案件のバックアップが完了しました。"_s, "the backup");
        modal_.On<TAddAnkenForm>([&](TAddAnkenForm& form) {
            form.SymbolEdit->SetText(restored);
            form.NameEdit->SetText(u"文具店（復帰）"_s);
            form.PrjPosEdit->SetText(folder_ + u"/RESTORED"_s);
            form.OkBtn->click();
        });
        modal_.On<TRestoreForm>([](TRestoreForm& form) {
            bench::Require(form.BackupListView->topLevelItemCount() == 1, "the backup in the list");
            form.BackupListView->SetItemIndex(0);
            form.NewAnkenBtn->click();
        });
        Time("its restore under a new symbol", [] { ManageForm->RestoreMenu->trigger(); }, StepFigures::Bare::FileCopy);
        bench::Require(lastBox == u"復帰先在庫案件[%1]は復帰処理が完了しました。"_s.arg(restored), "the restore");
    }

    // The day's project opened again: the time to its main window, and closed.
    SelectProject(symbol_);
    // Timed to its main window, which is closed at once, its stock checked.
    modal_.On<TMainForm>([&](TMainForm&) {
        End();
        MainForm->show();
        bench::Require(Stock.size() == static_cast<std::size_t>(items_) + 1, "the reopened project's stock");
        MainForm->EndBtn->click();
    });
    Begin("opening the project again");
    ManageForm->RunBtn->click();
    bench::Require(!clock_.isValid(), "opening the project again");
}

void ShopDayBench::Print() const
{
    std::printf("\nthe shop's day on %d imported items, median of %d days (first: the capturing day):\n", items_, days_);
    const auto ratio = [](double ours, double bare) { return bare > 0 ? ours / bare : 0.0; };
    for (const StepFigures& s : steps_) {
        const double ours = bench::Median(s.ours);
        if (s.bare == StepFigures::Bare::Replay && s.statements.empty()) {
            std::printf("%-42s ours %9.1f ms (first %9.1f) | no engine work on the project (%zu statements "
                        "elsewhere)\n",
                        s.name.c_str(), ours, s.first, s.others);
            continue;
        }
        const double program = bench::Median(s.program);
        const double engine = bench::Median(s.engine);
        const char* bare = s.bare == StepFigures::Bare::OnlineBackup ? " [bare: online backup]"
                           : s.bare == StepFigures::Bare::FileCopy   ? " [bare: file copy]"
                                                                     : "";
        std::printf("%-42s ours %9.1f ms (first %9.1f) | bare, our functions %9.1f ms %6.2fx | bare, engine's %9.1f ms "
                    "%6.2fx | %zu statements, %zu commits, %zu elsewhere%s\n",
                    s.name.c_str(), ours, s.first, program, ratio(ours, program), engine, ratio(ours, engine),
                    s.statements.size(), s.commits, s.others, bare);
    }
    const double ours = bench::Median(dayOurs_);
    const double program = bench::Median(dayProgram_);
    const double engine = bench::Median(dayEngine_);
    std::printf("%-42s ours %9.1f ms                  | bare, our functions %9.1f ms %6.2fx | bare, engine's %9.1f ms "
                "%6.2fx\n",
                "the whole day", ours, program, ratio(ours, program), engine, ratio(ours, engine));
    const double withBare = bench::Median(dayOursEngine_);
    std::printf("%-42s ours %9.1f ms                  | bare, our functions %9.1f ms %6.2fx | bare, engine's %9.1f ms "
                "%6.2fx\n",
                "the day's steps that have a bare side", withBare, program, ratio(withBare, program), engine,
                ratio(withBare, engine));
    std::printf("(opening a project keeps its progress window up for at least a second, as the program does; the\n"
                " day's figures are the sums of each day's steps, their medians over the days)\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir root;
    // Settings and temporary files of the run stay inside its own folder; no screen is needed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + u"/config"_s));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavrel::KeepHeapTop(); // as the program does
    TApplication app(argc, argv);
    bench::InstallStatementTrace();
    const int items = bench::RowsOption(argc, argv, 10000);
    int days = bench::kRuns;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            days = std::max(1, std::atoi(argv[i + 1]));

    // The shop owner answers Yes to every question and OK to every notice.
    vcl::SetMessageBoxResponder([](const vcl::MessageBoxRequest& request) {
        lastBox = request.text;
        return vcl::MessageBoxReply{request.buttons() == vcl::MB_YESNO ? vcl::IDYES : vcl::IDOK, false};
    });
    shell::SetFilePicker([](const shell::FilePickRequest&) { return std::exchange(nextOpen, std::nullopt); });
    shell::SetSaveFilePicker([](const shell::SaveFilePickRequest& request) {
        if (request.chosenFilter)
            *request.chosenFilter = 1;
        return nextSave;
    });
    // The start-up backup program is answered, not run: the day makes its own backup.
    shell::SetProgramStarter([](const shell::StartRequest&) { return true; });
    Tavrel::SetZipListSource([] { return QString::fromUtf8(TAVREL_ZIP_CSV); });
    Tavrel::SetAnkenTemplateSource([] { return QString::fromUtf8(TAVREL_TEMPLATE_DIR); });
    bench::Require(Tavrel::ConnectDAO(), "the engine");
    Tavrel::WireLinks();
    Tavrel::CreateForms();
    ManageForm->show();

    ShopDayBench bench(root.path(), items, days);
    bench.Run();
    bench.Print();

    Tavrel::FreeForms();
    return 0;
}
