// The docked form's slot movies when the form goes: released through 在庫参照 or closed with
// the main window, it holds no movie file open and plays nothing, and shown again it plays
// the row's movie again. A suite of its own: under the leak checker each movie
// GStreamer plays may leave a block that only a slow stack walk can name.
#include "controls/XnsGrid.h"
#include "imaging/PhotoSlots.h"
#include "mainwindow/MainFrm.h"
#include "model/imaging/ImagePaths.h"
#include "movements/WarehousingFrm.h"
#include "platform/media/MoviePlayer.h"
#include "platform/vcl/Buttons.h"
#include "tests/support/mainwindow/MainWindowProject.h"
#include "tests/support/media/SampleMedia.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class MainFormSlotMovies : public testing_support::MainWindowProject {
protected:
    // The row's movie playing in the docked form's first slot.
    void ExpectPlaying(const QString& movie) const
    {
        const media::TMoviePlayer& player = *WarehousingForm->PhotoSlots->Players[0];
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.IsPlaying() && testing_support::HoldsOpen(movie); }, 10000))
            << "the slot plays the movie";
        EXPECT_EQ(player.FileName(), movie);
    }
};

TEST_F(MainFormSlotMovies, AFormThatGoesClosesItsMoviesAndPlaysThemAgainWhenShown)
{
    ASSERT_TRUE(QDir().mkpath(Tavrel::GetImageRootPath() + u"/000"_s));
    const QString movie = Tavrel::GetImageFullPath(u"000\\m.avi"_s);
    testing_support::WriteSampleMovie(movie);
    AddStock(u"A"_s, u"写真１"_s, u"'000\\m.avi'"_s);
    const struct {
        const char* name;
        std::function<void()> close;
        std::function<void()> showAgain;
    } roads[] = {
        {"在庫参照 released", [] { MainForm->StockRefBtn->click(); }, [] { MainForm->StockRefBtn->click(); }},
        {"the main window closed", [] { MainForm->EndBtn->click(); },
         [this] {
             ReopenDataBase();
             ShowMainWindow();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ShowMainWindow();
        ClickCell(1, RowOf(u"A"_s));
        ASSERT_FALSE(WarehousingForm->isHidden());
        ExpectPlaying(movie);

        road.close();
        ASSERT_TRUE(WarehousingForm->isHidden());
        const media::TMoviePlayer& player = *WarehousingForm->PhotoSlots->Players[0];
        EXPECT_FALSE(player.IsOpen());
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(testing_support::HoldsOpen(movie)) << "no movie file stays open";

        road.showAgain();
        ClickCell(1, RowOf(u"A"_s));
        ASSERT_FALSE(WarehousingForm->isHidden());
        ExpectPlaying(movie);
    }
}

} // namespace
