// The movie player on a panel: a movie shows, plays on, tells its end and plays again, a file
// that is no movie fails, and a movie opened again and again while it starts never holds up
// the program and never keeps its file.
#include "platform/media/MoviePlayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/media/SampleMedia.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 10000;

class MoviePlayerOnAPanel : public ::testing::Test {
protected:
    MoviePlayerOnAPanel()
    {
        panel_.resize(200, 100);
        panel_.show();
        testing_support::WriteSampleMovie(movie_, QSize(64, 48));
    }

    // Opened on the panel and played, as the forms do, the end told through the notification.
    void Start(media::TMoviePlayer& player, const QString& file)
    {
        player.SetDisplay(&panel_);
        player.SetFileName(file);
        player.Notify = true;
        player.OnNotify = [this] { ++notified_; };
        player.Open();
        player.Play();
        player.SetVolume(0);
    }

    static bool Shows(const media::TMoviePlayer& player)
    {
        return QTest::qWaitFor([&] { return player.IsPlaying() && player.VideoSize().isValid(); }, kWait);
    }

    testing_support::TempFolder folder_;
    QString movie_ = folder_.File(u"sample.avi"_s);
    QWidget panel_;
    int notified_ = 0;
};

TEST_F(MoviePlayerOnAPanel, AMovieShowsPlaysOnTellsItsEndAndPlaysAgain)
{
    media::TMoviePlayer player;
    Start(player, movie_);
    ASSERT_TRUE(Shows(player));
    EXPECT_EQ(player.VideoSize(), QSize(64, 48));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Position() > 0; }, kWait)) << "plays on";

    ASSERT_TRUE(QTest::qWaitFor([&] { return notified_ == 1; }, kWait)) << "the end is told";
    EXPECT_TRUE(player.AtEnd());
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.Failed());
    EXPECT_GE(player.Length(), 900);

    // The forms loop a movie so.
    player.Notify = true;
    player.Rewind();
    player.Play();
    EXPECT_FALSE(player.AtEnd());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return notified_ == 2; }, kWait)) << "the end is told again";

    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_FALSE(testing_support::HoldsOpen(movie_)) << "the file is let go at the close";
}

TEST_F(MoviePlayerOnAPanel, AFileThatIsNoMovieFailsAndIsTold)
{
    const struct {
        const char* what;
        QString file;
    } cases[] = {
        {"not a movie", folder_.Write(u"broken.avi"_s, QByteArray(4096, 'x'))},
        {"no file", folder_.File(u"missing.avi"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        notified_ = 0;
        media::TMoviePlayer player;
        Start(player, c.file);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notified_ == 1; }, kWait));
        EXPECT_TRUE(player.Failed());
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.VideoSize().isValid());
    }
}

// Three players, as a form's slots and its dialog, each opening the movie again while it
// still starts, at random moments of its start: the program is never held (a stop that waits
// for this thread holds it until the wait gives up, and one that deadlocks hangs here), and
// the last opening of each shows the movie.
TEST_F(MoviePlayerOnAPanel, MoviesOpenedAgainWhileTheyStartNeverHoldUpTheProgram)
{
    std::array<std::unique_ptr<media::TMoviePlayer>, 3> players;
    for (auto& player : players)
        player = std::make_unique<media::TMoviePlayer>();
    QRandomGenerator random(20261217);
    constexpr int kRounds = 60;
    std::vector<qint64> held; // milliseconds each opening took, the stop of the one before with it
    for (int round = 0; round < kRounds; ++round) {
        for (auto& player : players) {
            QElapsedTimer opening;
            opening.start();
            Start(*player, movie_);
            held.push_back(opening.elapsed());
            QTest::qWait(static_cast<int>(random.bounded(4)));
        }
    }
    // The median, which a busy machine's odd slow call does not move.
    std::nth_element(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(held.size() / 2), held.end());
    EXPECT_LT(held[held.size() / 2], 100) << "an opening holds the program";
    for (auto& player : players)
        EXPECT_TRUE(Shows(*player));
    for (auto& player : players)
        player->Close();
    EXPECT_FALSE(testing_support::HoldsOpen(movie_));
}

} // namespace
