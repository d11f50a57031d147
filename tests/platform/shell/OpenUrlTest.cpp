// Opening through the desktop: a refusal is told in an error box that names what could not
// be opened; an open that succeeds shows nothing.
#include "platform/shell/OpenUrl.h"

#include "platform/vcl/FailureReasons.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"

#include <QFile>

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
    // The lambda holds asked by reference, so asked is declared first and outlives the seam.
    ScopedSeam opener(shell::SetUrlOpener, [&asked](const QUrl& url) {
        asked << url;
        return false;
    });
    ScriptedBoxes boxes;
    // The answer is queued before the call, because the box is shown and answered within it.
    boxes.Answer(vcl::IDOK);

    EXPECT_FALSE(shell::OpenUrlOrTell(nullptr, GetParam().url, u"Tavrel Zodazoruzivi Revarir"_s));

    EXPECT_EQ(asked, QList<QUrl>{GetParam().url});
    // Last() is read only once a box is known to exist, hence the assertion.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(boxes.Last().caption, u"Tavrel Zodazoruzivi Revarir"_s);
    EXPECT_EQ(boxes.Last().text, u"[%1]のオープンに失敗しました。"_s.arg(GetParam().named));
}

// A folder is named by its local path, without the file scheme, and a web page by its full
// address. The case names become part of the test names, where GoogleTest allows no blanks.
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

TEST(OpenUrl, ARefusalsBoxCarriesTheDesktopsReason)
{
    ScopedSeam opener(shell::SetUrlOpener, [](const QUrl&) {
        // The reason is reported before the opener returns false, and has to turn up in the
        // details of the box that follows.
        vcl::ReportFailure(u"xdg-open ended with exit code 3: no method available"_s);
        return false;
    });
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    EXPECT_FALSE(shell::OpenUrlOrTell(nullptr, QUrl(u"https://orvane.example/"_s), u"Tavrel"_s));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Last().details.contains(u"no method available"_s)) << boxes.Last().details.toStdString();
}

// The desktop's own opener, xdg-open, stood in for by a script first on the PATH: its answer,
// not its start, tells whether the address opened.
class DesktopOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", bin_.Path().toLocal8Bit() + ':' + oldPath_);
    }
    // The environment belongs to the whole process, so later tests would otherwise still search
    // this folder.
    void TearDown() override { qputenv("PATH", oldPath_); }

    // The stand-in records the address it was given, then runs the body.
    void StandIn(const QByteArray& body) const
    {
        // The address is written to a file beside the script, where Asked() reads it back and
        // trims the newline echo adds. The body comes last, so its exit code is the script's
        // answer.
        const QString script = bin_.Write(u"xdg-open"_s, "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n" + body + "\n");
        // Without the execute bit the script could not be started as a program.
        ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString Asked() const { return QString::fromUtf8(bin_.Read(u"asked"_s)).trimmed(); }

private:
    testing_support::TempFolder bin_;
    QByteArray oldPath_;
};

TEST_F(DesktopOpener, ItsAnswerTellsWhetherTheAddressOpened)
{
    // The percent-encoded UTF-8 form of 地図: the test opens the address in Japanese letters and
    // expects the opener to be given this one.
    const QString page = u"https://orvane.example/%E5%9C%B0%E5%9B%B3"_s;
    struct Case {
        const char* name;
        QByteArray body;
        bool opens;
        // In the second case the shell replaces $1 within the double quotes, so the message on
        // standard error, and with it the reason, holds the encoded address. The third prints
        // nothing, so the reason falls back on the exit code.
        QString reason; // in the reported reason; empty: none reported
    } const cases[] = {
        {"a desktop program takes the address", "exit 0", true, {}},
        {"no program for the address", "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", false,
         u"no method available for opening '%1'"_s.arg(page)},
        {"an error without words", "exit 4", false, u"exit code 4"_s},
    };
    QStringList reasons;
    const ScopedSeam runLog(vcl::SetFailureLog, vcl::FailureLog([&](const QString& r) { reasons << r; }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log gathers across all cases; left uncleared, the third would find two reasons
        // instead of one.
        reasons.clear();
        StandIn(c.body);
        EXPECT_EQ(shell::OpenUrl(QUrl(u"https://orvane.example/地図"_s)), c.opens);
        EXPECT_EQ(Asked(), page);
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(reasons.isEmpty()) << reasons.join(u'|').toStdString();
        } else {
            // Stops here on a wrong count, since reasons[0] must not be read from an empty list.
            ASSERT_EQ(reasons.size(), 1);
            EXPECT_TRUE(reasons[0].contains(c.reason)) << reasons[0].toStdString();
        }
    }
}

} // namespace
