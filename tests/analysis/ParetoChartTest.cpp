// The Pareto chart window offscreen: what it draws of the summary window's ABC rows, its
// axes per measure, its 3-D options kept between showings, and the pictures it saves.
#include "analysis/ParetoChartFrm.h"
#include "analysis/SummaryFrm.h"
#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "platform/shell/FilePicker.h"
#include "platform/vcl/WholeFile.h"
#include "tests/analysis/SummaryProject.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Drives the real chart window through its modal loop and checks the result on its chart object,
// its controls and the files it writes. Each test fills the ABC rows of a summary window installed
// as the global SummaryForm, then shows the chart, and a script runs against the open window
// before it is closed. The rows, the measure and the replies to dialogs must be in place before
// the showing, which returns only after the close. Options outlive a window through the settings
// store, so the fixture clears them after each test.
typABCInfo Row(const QString& name, nsDouble value, nsDouble totalRatio)
{
    typABCInfo row;
    row.Name = name;
    row.Value = value;
    row.TotalRatio = totalRatio;
    return row;
}

class ParetoChart : public analysis_testing::SummaryProject {
protected:
    // Members are built in declaration order: summary_ first, then the global pointing at it, then
    // form_. Destruction runs backwards, so SummaryForm has a live window behind it for as long as
    // form_ exists.
    ParetoChart() : summaryGlobal_(SummaryForm, &summary_) {}
    // The settings store lives as long as the test program: the window's place and options
    // go back to their defaults for the tests after.
    ~ParetoChart() override
    {
        TVRegIni ini;
        // A new option that the window stores needs its key here too, or its value leaks into
        // later tests. A leftover SUMMARYOPT_PTHREED, for instance, would make the first click on
        // ThreeDCBox switch 3-D off instead of on.
        for (const char16_t* name : {u"SUMMARYOPT_PWINLEFT", u"SUMMARYOPT_PWINTOP", u"SUMMARYOPT_PWINWIDTH",
                                     u"SUMMARYOPT_PWINHEIGHT", u"SUMMARYOPT_PWINMAXSIZE", u"SUMMARYOPT_PPOINTDRAW",
                                     u"SUMMARYOPT_PTRADEHEIGHT", u"SUMMARYOPT_PTHREED", u"SUMMARYOPT_PROTATION",
                                     u"SUMMARYOPT_PELEVATION"})
            ini.DeleteKey(u"STANDARD", QStringView(name));
    }

    // The handler is registered before ShowModal, which blocks until the window closes. A failed
    // ASSERT inside the script leaves only the script, so the closing click still follows.
    void Show(const std::function<void(TParetoChartForm&)>& script)
    {
        testing_support::ScriptedModal modal;
        modal.On<TParetoChartForm>([&](TParetoChartForm& form) {
            script(form);
            form.BitBtn1->click();
        });
        form_.ShowModal();
    }

    // "x:y:label" of each point.
    static std::string Points(const chart::TChartSeries& series)
    {
        // An empty label still leaves its colon, as in "1:70:", and a series without points gives
        // an empty string.
        QStringList points;
        for (const chart::TChartPoint& p : series.Points())
            points << u"%1:%2:%3"_s.arg(p.X).arg(p.Y).arg(p.Label);
        return points.join(u'|').toStdString();
    }

    TSummaryForm summary_;
    testing_support::ScopedGlobal<TSummaryForm*> summaryGlobal_;
    TParetoChartForm form_;
};

TEST_F(ParetoChart, DrawsOneBarPerRowWithASumAndTheLineFromTheOrigin)
{
    const struct {
        const char* name;
        std::vector<typABCInfo> rows;
        // In the second case 乙 (value 0) and 丙 (null share) drop out, so 丁 moves from fourth place
        // to x = 2. The line has one point more than the bars: the origin, whose label is a single
        // space.
        std::string bars, line;
    } cases[] = {
        {"no rows: only the origin", {}, "", "0:0: "},
        {"rows of 0 or without a share are closed up",
         {Row(u"甲"_s, 70, 70), Row(u"乙"_s, 0, 70), Row(u"丙"_s, 20, nsDouble()), Row(u"丁"_s, 30, 100)},
         "1:70:甲|2:30:丁", "0:0: |1:70:|2:100:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        summary_.ABCList = c.rows;
        Show([&](TParetoChartForm& form) {
            EXPECT_EQ(Points(form.GraphChart->Series1), c.bars);
            EXPECT_EQ(Points(form.GraphChart->Series2), c.line);
            // Drawing again (a scroll bar moved) draws the same points, not twice as many.
            form.TradeHeightScrollBar->setValue(form.TradeHeightScrollBar->value() == 100 ? 120 : 100);
            // The value set above is whichever of 100 and 120 is not current, since a Qt slider
            // signals only a change; setting the same value would redraw nothing.
            EXPECT_EQ(Points(form.GraphChart->Series1), c.bars);
            EXPECT_EQ(Points(form.GraphChart->Series2), c.line);
        });
    }
}

TEST_F(ParetoChart, TheLossChartHangsDownAndTheNextChartStandsUp)
{
    summary_.ABCList = {Row(u"甲"_s, 70, 70), Row(u"乙"_s, 30, 100)};
    // The loss measure comes first and both cases share form_, so the second showing must undo the
    // inverted axis left by the first.
    const struct {
        int measure;
        bool inverted;
        const char* title;
    } cases[] = {{6, true, "パレート図 (粗利 - 赤字品目)"}, {5, false, "パレート図 (粗利)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.measure);
        SummaryOption.ABCItem = c.measure;
        Show([&](TParetoChartForm& form) {
            const chart::TChart& chart = *form.GraphChart;
            EXPECT_EQ(chart.LeftAxis.Inverted, c.inverted);
            EXPECT_EQ(chart.Title.toStdString(), c.title);
            EXPECT_EQ(chart.RightAxisTitle, u"比率累計(%)"_s);
            if (c.inverted) {
                EXPECT_EQ(chart.LeftMaximum(), 0);
            } else {
                EXPECT_EQ(chart.LeftMinimum(), 0);
                // At least 70 rather than exactly 70, because the axis may reach beyond the
                // tallest bar.
                EXPECT_GE(chart.LeftMaximum(), 70);
            }
        });
    }
}

TEST_F(ParetoChart, ThreeDOffDisablesTheBarsWhoseSettingsAreStillSaved)
{
    summary_.ABCList = {Row(u"甲"_s, 70, 70)};
    Show([&](TParetoChartForm& form) {
        form.ThreeDCBox->click();
        // Confirms that 3-D was off at the start; otherwise the later click would switch it on and
        // the checks after it would mean nothing.
        ASSERT_TRUE(form.ThreeDCBox->Checked());
        form.ScrollBar3->setValue(300);
        form.ScrollBar4->setValue(320);
        EXPECT_FALSE(form.GraphChart->DepthOffset().isNull());
        form.ThreeDCBox->click();
        EXPECT_FALSE(form.ScrollBar3->isEnabled());
        EXPECT_FALSE(form.ScrollBar4->isEnabled());
        EXPECT_TRUE(form.GraphChart->DepthOffset().isNull());
    });
    // A second window object, so 300 and 320 can only reach it through the settings store, not
    // through the controls of form_.
    TParetoChartForm again;
    testing_support::ScriptedModal modal;
    modal.On<TParetoChartForm>([](TParetoChartForm& form) {
        EXPECT_FALSE(form.ThreeDCBox->Checked());
        EXPECT_FALSE(form.ScrollBar3->isEnabled());
        EXPECT_EQ(form.ScrollBar3->value(), 300);
        EXPECT_EQ(form.ScrollBar4->value(), 320);
    });
    again.ShowModal();
}

TEST_F(ParetoChart, SavesABitmapOrAnSvgAndRefusesOtherExtensions)
{
    summary_.ABCList = {Row(u"甲"_s, 70, 70), Row(u"乙"_s, 30, 100)};
    testing_support::TempFolder out;
    const struct {
        const char* name;
        QString typed;
        // Counts from 1 in the order of the filter string: 1 is BMP, 2 is SVG. It decides the
        // extension only when none was typed, so chart.png is refused even with entry 1.
        int filter;
        QString saved; // empty: refused
    } cases[] = {
        {"a bitmap", u"chart.BMP"_s, 1, u"chart.BMP"_s},
        {"no extension with the second entry", u"chart"_s, 2, u"chart.svg"_s},
        {"no extension with the first entry", u"graph"_s, 1, u"graph.bmp"_s},
        {"another extension", u"chart.png"_s, 1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScopedSeam<shell::SaveFilePicker> picker(
            shell::SetSaveFilePicker, [&](const shell::SaveFilePickRequest& request) -> std::optional<QString> {
                EXPECT_EQ(request.filter, u"BMPファイル(*.bmp)|*.bmp|SVGファイル(*.svg)|*.svg"_s);
                // The request may come without a place for the chosen filter.
                if (request.chosenFilter)
                    *request.chosenFilter = c.filter;
                return out.Path() + u'/' + c.typed;
            });
        // Boxes add up over the cases, so a refusal is recognised by the count growing by one.
        const std::size_t before = boxes_.Shown().size();
        // The answer is queued before the click because the box opens and waits inside it.
        if (c.saved.isEmpty())
            boxes_.Answer(vcl::IDOK);
        Show([](TParetoChartForm& form) { form.SaveBtn->click(); });
        if (c.saved.isEmpty()) {
            ASSERT_EQ(boxes_.Shown().size(), before + 1);
            EXPECT_EQ(boxes_.Last().text, u"拡張子は .bmp または .svg にしてください。"_s);
            EXPECT_FALSE(QFileInfo::exists(out.Path() + u'/' + c.typed));
            continue;
        }
        const QString path = out.Path() + u'/' + c.saved;
        if (c.saved.endsWith(u"svg"_s)) {
            QSvgRenderer svg(path);
            EXPECT_TRUE(svg.isValid());
        } else {
            QImage image(path, "BMP");
            EXPECT_FALSE(image.isNull());
            EXPECT_GT(image.width(), 100);
        }
    }
}

TEST_F(ParetoChart, AFullDiskKeepsTheEarlierPictureAndNamesTheCause)
{
    testing_support::SmallDisk disk(u"256k"_s);
    SKIP_UNLESS_MOUNTED(disk);
    summary_.ABCList = {Row(u"甲"_s, 70, 70), Row(u"乙"_s, 30, 100)};
    for (const QString& name : {u"chart.svg"_s, u"chart.bmp"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = disk.File(name);
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier picture");
        earlier.close();
        // Filled only after the earlier picture is written and closed, so that the save is what
        // runs out of space.
        disk.Fill();
        testing_support::ScopedSeam<shell::SaveFilePicker> picker(
            shell::SetSaveFilePicker, [&](const shell::SaveFilePickRequest&) -> std::optional<QString> { return path; });
        boxes_.Answer(vcl::IDOK);
        Show([](TParetoChartForm& form) { form.SaveBtn->click(); });
        EXPECT_EQ(boxes_.Last().text, u"画像ファイル[%1]の保存に失敗しました。"_s.arg(path));
        EXPECT_TRUE(boxes_.Last().details.contains(vcl::SystemErrorText(ENOSPC))) << boxes_.Last().details.toStdString();
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        // A save that truncated the target before writing would fail here.
        EXPECT_EQ(earlier.readAll(), "the earlier picture"_ba);
        earlier.close();
        // Frees the space for the next round's earlier picture, and keeps the filler out of the
        // final listing.
        QFile::remove(disk.File(u".filler"_s));
    }
    // Hidden files are listed so that a leftover with a leading dot shows up too. The list is
    // sorted by name, hence bmp before svg although the svg was made first.
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"chart.bmp"_s, u"chart.svg"_s}))
        << "no temporary file stays";
}

} // namespace
