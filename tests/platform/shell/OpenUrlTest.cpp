// Opening through the desktop: a refusal is told in an error box that names what could not
// be opened; an open that succeeds shows nothing.
#include "platform/shell/OpenUrl.h"

#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using testing_support::ScopedSeam;
using testing_support::ScriptedBoxes;

struct OpenCase {
    const char* name;
    QUrl url;
    QString named; // what the box names
};

class OpenUrlOrTell : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenUrlOrTell, ARefusalIsToldWithWhatCouldNotBeOpened)
{
    QList<QUrl> asked;
    ScopedSeam opener(shell::SetUrlOpener, [&asked](const QUrl& url) {
        asked << url;
        return false;
    });
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);

    EXPECT_FALSE(shell::OpenUrlOrTell(nullptr, GetParam().url, u"Tavrel Zodazoruzivi Revarir"_s));

    EXPECT_EQ(asked, QList<QUrl>{GetParam().url});
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().caption, u"Tavrel Zodazoruzivi Revarir"_s);
    EXPECT_EQ(boxes.Last().text, u"[%1]のオープンに失敗しました。"_s.arg(GetParam().named));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OpenUrlOrTell,
    ::testing::Values(OpenCase{"Folder", QUrl::fromLocalFile(u"/home/sato/在庫/ABC"_s), u"/home/sato/在庫/ABC"_s},
                      OpenCase{"WebPage", QUrl(u"https://orvane.example/tavrel/"_s), u"https://orvane.example/tavrel/"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenUrl, AnOpenThatSucceedsShowsNoBox)
{
    ScopedSeam opener(shell::SetUrlOpener, [](const QUrl&) { return true; });
    ScriptedBoxes boxes; // any box would fail the test
    EXPECT_TRUE(shell::OpenUrlOrTell(nullptr, QUrl::fromLocalFile(u"/tmp"_s), u"Tavrel"_s));
    EXPECT_TRUE(boxes.Shown().empty());
}

} // namespace
