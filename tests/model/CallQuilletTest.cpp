// The hand-over to the invoicing program: found and version-checked through the settings,
// the shipment written into the hand-over section, the program started with its switch.
#include "model/CallQuillet.h"

#include "platform/registry/RegistryIniFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/shell/ProgramStart.h"
#include "platform/vcl/Clock.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ScopedSeam.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kNotFound = QStringLiteral(
    "Quillet フリー版が見つかりません。\nQuillet フリー版がインストールされていないかインストールが正常でない可能性があります。\n処理を中止します。");
const QString kOldVersion = QStringLiteral(
    "Quillet フリー版のバージョンが[1.05]以前のものがインストールされています。\n最新版のQuillet フリー版をインストールしてください。\n処理を中止します。");
const QString kStartFailed = QStringLiteral(
    "Quillet フリー版の起動に失敗しました。\nQuillet フリー版がインストールされていないかインストールが正常でない可能性があります。\n処理を中止します。");
constexpr const char16_t* kRoot = u"Software\\Orvane\\QuilletFree";
constexpr const char16_t* kHistory = u"Software\\Orvane\\QuilletFree\\history";
constexpr const char16_t* kSection = u"tvpro_interface";

class CallQuillet : public ::testing::Test {
protected:
    // Member order matters: folder_ must exist before store_ takes a path from it, and starts_ and
    // startResult_ are declared before starter_ because its lambda uses them through this.
    CallQuillet()
        : store_(folder_.File(QStringLiteral("settings.reg"))),
          starter_(shell::SetProgramStarter,
                   [this](const shell::StartRequest& request) {
                       // Recorded before the result is given back, so a start that fails still
                       // counts as one attempt.
                       starts_.push_back(request);
                       return startResult_;
                   }),
          clock_(vcl::SetNowForTesting, QDateTime(QDate(2026, 3, 9), QTime(10, 0)))
    {
    }

    // A stand-in for the invoicing program: a script that could run.
    QString StandIn(bool executable = true)
    {
        const QString path = folder_.Write(QStringLiteral("quillet"), "#!/bin/sh\nexit 0\n");
        // Without the execute permission the file exists but is no program, which leads to the
        // start-failed box and not to the not-found one.
        if (executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A null text leaves its setting unwritten, while an empty text is written as such. Nothing is
    // deleted here, so a value from an earlier call stays until it is overwritten.
    void Install(const QString& program, const QString& version)
    {
        TRegistryIniFile settings(kRoot);
        if (!program.isNull())
            settings.WriteString(u"SYSTEM_SETTING", u"INSTALL_EXE", program);
        if (!version.isNull())
            settings.WriteString(u"SYSTEM_SETTING", u"VERSION", version);
    }

    static Tavrel::QuilletShipment Shipment()
    {
        Tavrel::QuilletShipment shipment;
        shipment.TradeName = QStringLiteral("name");
        shipment.Quantity = 2;
        shipment.Price = 1500.5;
        shipment.Destination = QStringLiteral("山田商店");
        shipment.SalesDate = QStringLiteral("2025/07/04");
        return shipment;
    }

    static QStringList HandOverValues()
    {
        QStringList names;
        TRegistryIniFile(kHistory).ReadSection(kSection, names);
        return names;
    }

    // The default tells a missing value from one stored empty, which would otherwise both read as
    // an empty text.
    static QString HandOver(QStringView name) { return TRegistryIniFile(kHistory).ReadString(kSection, name, u"<none>"); }

    testing_support::TempFolder folder_;
    registry::ScopedStoreFile store_;
    testing_support::ScriptedBoxes boxes_;
    std::vector<shell::StartRequest> starts_;
    bool startResult_ = true;
    testing_support::ScopedSeam<shell::ProgramStarter> starter_;
    testing_support::ScopedSeam<std::optional<QDateTime>> clock_;
};

} // namespace

TEST_F(CallQuillet, HandsOverTheShipmentAndStartsTheProgram)
{
    const QString program = StandIn();
    Install(program, QStringLiteral("1.05"));
    EXPECT_TRUE(Tavrel::CallQuillet(nullptr, Shipment()));

    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].program, program);
    EXPECT_EQ(starts_[0].arguments, QStringList{QStringLiteral("-tvpro_interface")});
    EXPECT_FALSE(starts_[0].wait);
    // The line ends with the amount, 2 x 1500.5 = 3001, and each field is quoted, numbers
    // included.
    EXPECT_EQ(HandOver(u"D01"), QStringLiteral("\"１\",\"name\",\"2\",\"1500.5\",\"3001\""));
    EXPECT_EQ(HandOver(u"NameEdit"), QStringLiteral("山田商店"));
    EXPECT_EQ(HandOver(u"YearEdit"), QStringLiteral("2025"));
    // Month and day lose their leading zeros: 2025/07/04 is handed over as 7 and 4.
    EXPECT_EQ(HandOver(u"MonthEdit"), QStringLiteral("7"));
    EXPECT_EQ(HandOver(u"DayEdit"), QStringLiteral("4"));
    EXPECT_TRUE(boxes_.Shown().empty());

    // The section sits in the store's file, in the export text a peer reads.
    QFile file(registry::CurrentStore().FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read directly, not through TRegistryIniFile, so this also shows that the values
    // have reached the disk by the time the call returns.
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Orvane\\QuilletFree\\history\\tvpro_interface]"),
                              Qt::CaseInsensitive));
}

TEST_F(CallQuillet, MissingProgramGivesTheBoxAndStartsNothing)
{
    struct Case {
        const char* name;
        QString program;
    };
    // The null path has to come first: Install would not remove a path that an earlier case had
    // stored.
    const Case cases[] = {
        {"nothing set", QString()},
        {"empty path", QStringLiteral("")},
        {"no file there", folder_.File(QStringLiteral("gone"))},
        {"a folder", folder_.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is high enough to be accepted, so the path alone decides these cases.
        Install(c.program, QStringLiteral("1.10"));
        // The answer is queued before the call because the box comes up while the call runs.
        boxes_.Answer(vcl::IDOK);
        EXPECT_FALSE(Tavrel::CallQuillet(nullptr, Shipment()));
        EXPECT_EQ(boxes_.Last().text, kNotFound);
        EXPECT_EQ(boxes_.Last().icon, vcl::MsgIcon::Error);
    }
    EXPECT_TRUE(starts_.empty());
    // The program is looked for before the section is touched, so a refusal here leaves no
    // hand-over values behind.
    EXPECT_TRUE(HandOverValues().isEmpty());
}

TEST_F(CallQuillet, VersionBelowOnePointOhFiveIsRefused)
{
    const QString program = StandIn();
    struct Case {
        QString version;
        bool accepted;
    };
    // Versions compare as numbers, not as dotted parts: 1.1 is above 1.05 and passes, although its
    // second part, 1, is below 5. A missing version and one that is no number are refused like an
    // old one.
    for (const Case& c : {Case{QStringLiteral("1.05"), true}, Case{QStringLiteral("2"), true},
                          Case{QStringLiteral("1.1"), true}, Case{QStringLiteral("1.04"), false},
                          Case{QString(), false}, Case{QStringLiteral("abc"), false}}) {
        SCOPED_TRACE(c.version.toStdString());
        // Needed for the null version: Install skips it, and the 1.04 of the earlier case would
        // still be there.
        TRegistryIniFile(kRoot).DeleteKey(u"SYSTEM_SETTING", u"VERSION");
        Install(program, c.version);
        starts_.clear();
        if (!c.accepted)
            boxes_.Answer(vcl::IDOK);
        EXPECT_EQ(Tavrel::CallQuillet(nullptr, Shipment()), c.accepted);
        EXPECT_EQ(starts_.size(), c.accepted ? 1u : 0u);
        if (!c.accepted) {
            EXPECT_EQ(boxes_.Last().text, kOldVersion);
        }
    }
}

TEST_F(CallQuillet, InvoiceLines)
{
    struct Case {
        const char* name;
        QString tradeName;
        nsDouble quantity;
        nsDouble price;
        QString line;
    };
    // The amount is the decimal product cut toward zero. In binary 4.35 x 100 falls just short of
    // 435 and would be cut to 434; -1.5 x 3 = -4.5 gives -4, where rounding down would give -5.
    // With the price or the quantity unset, that field and the amount are both empty. The price
    // 0.333 is written with two decimals, and 3 x 0.333 = 0.999 is cut to 0. A quote inside the
    // name is doubled.
    const Case cases[] = {
        {"whole and half", QStringLiteral("name"), 2, 1500.5, QStringLiteral("\"１\",\"name\",\"2\",\"1500.5\",\"3001\"")},
        {"unset price", QStringLiteral("name"), 2, nsDouble(), QStringLiteral("\"１\",\"name\",\"2\",\"\",\"\"")},
        {"unset quantity", QStringLiteral("name"), nsDouble(), 100, QStringLiteral("\"１\",\"name\",\"\",\"100\",\"\"")},
        {"decimal product", QStringLiteral("a"), 4.35, 100, QStringLiteral("\"１\",\"a\",\"4.35\",\"100\",\"435\"")},
        {"beyond 32 bits", QStringLiteral("a"), 1000, 3000000, QStringLiteral("\"１\",\"a\",\"1000\",\"3000000\",\"3000000000\"")},
        {"truncated toward zero", QStringLiteral("a"), 3, 0.333, QStringLiteral("\"１\",\"a\",\"3\",\"0.33\",\"0\"")},
        {"negative", QStringLiteral("a"), -1.5, 3, QStringLiteral("\"１\",\"a\",\"-1.5\",\"3\",\"-4\"")},
        {"quote in the name", QStringLiteral("24\" monitor"), 1, 9800,
         QStringLiteral("\"１\",\"24\"\" monitor\",\"1\",\"9800\",\"9800\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tavrel::QuilletShipment shipment = Shipment();
        shipment.TradeName = c.tradeName;
        shipment.Quantity = c.quantity;
        shipment.Price = c.price;
        EXPECT_EQ(Tavrel::MakeQuilletLine(shipment), c.line);
    }
}

TEST_F(CallQuillet, ProductTooLargeForSixtyFourBitsIsNoAmount)
{
    // 1e18 x 100 = 1e20 is beyond the largest signed 64-bit number, about 9.22e18, so there is no
    // value; 1e9 x 1e9 = 1e18 still fits.
    EXPECT_EQ(Tavrel::TruncatedDecimalProduct(1e18, 100), std::nullopt);
    EXPECT_EQ(Tavrel::TruncatedDecimalProduct(1e9, 1e9), 1000000000000000000);
    EXPECT_EQ(Tavrel::TruncatedDecimalProduct(0.1, 0.2), 0);
    // A factor with a negative exponent: 1.1 x 0.0011 = 0.00121, cut to 0.
    EXPECT_EQ(Tavrel::TruncatedDecimalProduct(1.1, 1.1e-3), 0);
    EXPECT_EQ(Tavrel::TruncatedDecimalProduct(19.99, 3), 59);
}

TEST_F(CallQuillet, SecondHandOverLeavesNoneOfTheFirst)
{
    Install(StandIn(), QStringLiteral("1.05"));
    {
        // A value the invoicing program left behind in the section.
        TRegistryIniFile(kHistory).WriteString(kSection, u"D02", u"old line");
    }
    ASSERT_TRUE(Tavrel::CallQuillet(nullptr, Shipment()));
    // Price, destination and sales date stay unset, so anything the first shipment left in them
    // would show up below.
    Tavrel::QuilletShipment second;
    second.TradeName = QStringLiteral("other");
    second.Quantity = 1;
    ASSERT_TRUE(Tavrel::CallQuillet(nullptr, second));
    // The lists are compared in order, so this fixes the sequence of the values as well as the
    // absence of D02.
    EXPECT_EQ(HandOverValues(),
              (QStringList{"D01", "NameEdit", "YearEdit", "MonthEdit", "DayEdit"}));
    EXPECT_EQ(HandOver(u"D01"), QStringLiteral("\"１\",\"other\",\"1\",\"\",\"\""));
    // An empty destination is still written: a missing value would read as the default of
    // HandOver.
    EXPECT_EQ(HandOver(u"NameEdit"), QString());
    // No sales date: today's date, from the program's clock.
    EXPECT_EQ(HandOver(u"YearEdit"), QStringLiteral("2026"));
    EXPECT_EQ(HandOver(u"MonthEdit"), QStringLiteral("3"));
    EXPECT_EQ(HandOver(u"DayEdit"), QStringLiteral("9"));
}

TEST_F(CallQuillet, FailedStartGivesTheBoxAndKeepsTheSection)
{
    struct Case {
        const char* name;
        bool executable;
        bool startResult;
        size_t starts;
    };
    // Both cases end in the same box, but only the first reaches the starter; the file without
    // execute permission is turned away before it.
    for (const Case& c : {Case{"the start fails", true, false, 1}, Case{"a file that is no program", false, true, 0}}) {
        SCOPED_TRACE(c.name);
        // Erased so that the D01 read at the end must come from this round.
        TRegistryIniFile(kHistory).EraseSection(kSection);
        // Removed so that the execute permission given in the first case cannot carry over to the
        // second.
        QFile::remove(folder_.File(QStringLiteral("quillet")));
        Install(StandIn(c.executable), QStringLiteral("1.05"));
        startResult_ = c.startResult;
        starts_.clear();
        boxes_.Answer(vcl::IDOK);
        EXPECT_FALSE(Tavrel::CallQuillet(nullptr, Shipment()));
        EXPECT_EQ(boxes_.Last().text, kStartFailed);
        EXPECT_EQ(starts_.size(), c.starts);
        // The section is written before the start is tried and is not taken back when that fails.
        EXPECT_EQ(HandOver(u"D01"), QStringLiteral("\"１\",\"name\",\"2\",\"1500.5\",\"3001\""));
    }
}
