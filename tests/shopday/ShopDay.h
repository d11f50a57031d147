#pragma once
// A shop's day through the program's real windows: one project made from the template by the
// project window, opened, and worked on as a shop works on it. Boxes, modal forms, pickers and
// started programs are answered or recorded by the seams; the clock is fixed. Each step of the
// day is named; the day stops at the first step that went wrong and names it.
#include "model/AnkenRecords.h"
#include "model/ZipList.h"
#include "platform/shell/FilePicker.h"
#include "platform/shell/ProgramStart.h"
#include "tests/app/ProjectWindowFixture.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateProject.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// Texts in a failure read as texts, not as their UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace shopday {

// Every row of a query on the open project, cells joined by '|'.
QStringList Rows(const QString& sql);
// The first row of a query, "<none>" when there is none.
QString One(const QString& sql);
// The main window's list row of the goods number, -1 when none.
int StockRow(const QString& goods);
// The text the main window's list shows in a cell of a column (an id of the column settings).
QString StockCell(int row, int id);
// The zip-code table the build puts beside the program.
QString ZipTable();

class ShopDay : public testing_support::ProjectWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one step of the day unless an earlier one went wrong; a step that goes wrong
    // stops the day and names itself.
    void Step(const char* name, const std::function<void()>& body);
    bool Stopped() const { return !stoppedAt_.empty(); }

    // The steps, in the order of the day.
    void CreateProject();
    void FillMasters();
    void StockComesIn();
    void ComposeAndDivideASet();
    void ShipmentsOfTheDay();
    void ScanInEveryMode();
    void PrintTheDay();
    void SummariesOfTheDay();
    void ExportTheStock();
    void ImportIntoASecondProject();
    void LeaveTheList();
    void BackUpAndRestore();
    // Prints the stock list with goods number, name, count and value as the PDF; its lines
    // as pdftotext reads them.
    QStringList PrintStockList(const QString& pdf);
    // Selects the project in the project window's list.
    void SelectProject(const QString& symbol);
    void FindAsLeft();
    void ShellReadsTheDay(const QString& project);
    void NothingLeftBehind();

    // The lines the sqlcipher shell prints for the statements, run on the project's file
    // with the project's key.
    QStringList Shell(const QString& statements, const QString& project) const;

    // Opens the selected project from the project window and runs the work in its main
    // window, which is closed afterwards as the shop closes it.
    void WorkInProject(const std::function<void()>& work);

    // A minute passes on the shop's clock: movements of the day follow one another in time.
    void Tick();
    // Selects the list rows of the goods as a click and a shift-click would (the rows must
    // lie together).
    void SelectStockRows(const QStringList& goods);
    // Writes the text as a file in the input folder, in the ANSI code page (CP932).
    QString WriteCp932(const QString& name, const QString& text) const;
    // The next file picker answers with the path.
    void PickNext(const QString& path);
    // Types as a person does, into the control with the focus.
    static void Type(QWidget* control, const QString& text);
    // Answers the next one-line question (a pattern name, a master entry) with the text.
    void AnswerOneLine(const QString& name);

    testing_support::TempFolder folder_;  // the project
    testing_support::TempFolder input_;   // files the shop brings in
    testing_support::TempFolder output_;  // files the program writes out
    testing_support::TempFolder backup_;
    testing_support::ScriptedBoxes boxes_;
    testing_support::ScriptedModal modal_;
    QString project_;
    QString restored_; // the folder of the project restored from the backup
    QString exported_; // the stock CSV the day wrote
    QStringList stockAsLeft_; // its rows as the project held them
    std::optional<testing_support::ScopedSeam<shell::FilePicker>> picker_;

private:
    testing_support::ScopedSeam<Tavrel::AnkenTemplateSource> template_{
        Tavrel::SetAnkenTemplateSource, [] { return testing_support::TemplateFolder(); }};
    // The start-up backup program is answered, not run: the day makes its own backup.
    testing_support::ScopedSeam<shell::ProgramStarter> starter_{shell::SetProgramStarter,
                                                                [](const shell::StartRequest&) { return true; }};
    // The zip-code table is the one the build puts beside the program.
    testing_support::ScopedSeam<Tavrel::ZipListSource> zip_{Tavrel::SetZipListSource,
                                                            ZipTable};
    QDateTime now_;
    // The list as the shop left it when closing.
    struct {
        QStringList order;
        QRect place;
        int folder = 0;
        QString selected;
    } left_;
    std::string stoppedAt_;
};

} // namespace shopday
