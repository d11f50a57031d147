// The import patterns as the database keeps them: loaded, saved one at a time and deleted per dialog.
#include "model/exchange/ImportPattern.h"
#include "tests/support/TemplateProject.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Leaves ID and RANK alone: a save fills them in, so the tests read them only after saving.
typImportPatternMaster Pattern(const QString& form, const QString& name, int type,
                               std::vector<typImportPatternData> links)
{
    typImportPatternMaster p;
    p.FORM_NAME = form;
    p.NAME = name;
    p.TYPE = type;
    p.links = std::move(links);
    return p;
}

// Writes one pattern as form/name/rank/type, then a [from>to] for each link, then ";". An empty
// list gives an empty text. The order of patterns and of links shows in the result, so comparing
// the text checks both. The ID is left out and has checks of its own.
std::string Describe(const std::vector<typImportPatternMaster>& patterns)
{
    std::string out;
    for (const auto& p : patterns) {
        out += (p.FORM_NAME + u"/"_s + p.NAME + u"/"_s + QString::number(p.RANK) + u"/"_s + QString::number(p.TYPE)).toStdString();
        for (const auto& l : p.links)
            out += " [" + l.P_FROM.toStdString() + ">" + l.P_TO.toStdString() + "]";
        out += ";";
    }
    return out;
}

class ImportPattern : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(project_.IsOpen()); }
    testing_support::TemplateProject project_;
};

TEST_F(ImportPattern, SavedPatternsComeBackPerDialogWithTheirIdsAndRanks)
{
    // The list starts with a pattern in it, so the check for an empty one shows that a load
    // replaces what the caller had instead of adding to it.
    std::vector<typImportPatternMaster> loaded{Pattern(u"X"_s, u"前の"_s, 0, {})};
    ASSERT_TRUE(Tavrel::GetImportPatternMasteFromFormName(u"InportForm"_s, loaded));
    EXPECT_TRUE(loaded.empty()); // none stored: an empty list, and true

    const QString longName = QString(64, u'長'); // the longest that fits
    // Double quotes in a name and in a read column are taken, while the refusal test below shows
    // that single quotes are not. The second pattern has no links and must still be stored and
    // listed.
    std::vector<typImportPatternMaster> stock{
        Pattern(u"InportForm"_s, u"仕入先\"A\""_s, 0, {{u"品\"番"_s, u"品番"_s}, {longName, u"商品名"_s}}),
        Pattern(u"InportForm"_s, u"空"_s, 1, {}),
    };
    typImportPatternMaster deliv = Pattern(u"DelivImportForm"_s, u"出庫"_s, 0, {{u"A"_s, u"品番"_s}});
    // By reference, because the save writes the ID and the rank into the pattern it is given, and
    // the checks below read them there.
    for (typImportPatternMaster& pattern : stock)
        ASSERT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, pattern));
    ASSERT_TRUE(Tavrel::SaveImportPattern(u"DelivImportForm"_s, deliv));
    const QString firstId = stock[0].ID;
    EXPECT_EQ(firstId.size(), 38);
    EXPECT_EQ(stock[1].RANK, 1);
    EXPECT_EQ(deliv.RANK, 0) << "each dialog counts its own patterns";

    // Saved again, a pattern keeps its ID and place and takes its new name, type and links; a
    // new one goes after the dialog's last.
    stock[0].NAME = u"仕入先B"_s;
    stock[0].TYPE = 1;
    stock[0].links = {{u"x"_s, u"品番"_s}};
    ASSERT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, stock[0]));
    EXPECT_EQ(stock[0].ID, firstId);
    EXPECT_EQ(stock[0].RANK, 0);
    typImportPatternMaster added = Pattern(u"InportForm"_s, u"新"_s, 0, {{u"x"_s, u"y"_s}});
    ASSERT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, added));
    EXPECT_FALSE(added.ID.isEmpty());
    // Ranks 0 and 1 belong to the two stock patterns. Saving the first one again used up no rank,
    // so the new one gets 2.
    EXPECT_EQ(added.RANK, 2);

    struct Case {
        const char* form;
        std::string expected;
    };
    // 仕入先B/0/1 is rank 0 with the changed type 1, and its single link has replaced the two of the
    // first save. The last dialog has no patterns and must not show those of the others.
    const Case cases[] = {
        {"InportForm", "InportForm/仕入先B/0/1 [x>品番];InportForm/空/1/1;InportForm/新/2/0 [x>y];"},
        {"DelivImportForm", "DelivImportForm/出庫/0/0 [A>品番];"},
        {"GoodsMasterInportForm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        std::vector<typImportPatternMaster> back;
        ASSERT_TRUE(Tavrel::GetImportPatternMasteFromFormName(QString::fromUtf8(c.form), back));
        EXPECT_EQ(Describe(back), c.expected);
    }
    // One link each for 仕入先B, 新 and 出庫. Had the two links of the first save stayed, the count
    // would be 5.
    EXPECT_EQ(project_.Rows(u"SELECT COUNT(*) FROM 取込パターンデータ"_s), (std::vector<QStringList>{{u"3"_s}}))
        << "the links the first save of a pattern wrote went with its second";
}

TEST_F(ImportPattern, ARefusedSaveKeepsTheStoredPatterns)
{
    typImportPatternMaster stored = Pattern(u"InportForm"_s, u"元"_s, 0, {{u"a"_s, u"品番"_s}});
    ASSERT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, stored));
    // ABORT undoes only the insert that fired the trigger and leaves an open transaction open.
    // Whatever the save wrote before that link must therefore be undone by the save itself, which
    // the reload in the loop checks.
    project_.Execute(u"CREATE TRIGGER refuse BEFORE INSERT ON 取込パターンデータ WHEN NEW.P_FROM='拒否' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    const QString tooLong = QString(65, u'長');
    // The copy keeps the ID of the stored pattern, so saving it is a change of that pattern and
    // not a new one. The changed name would show in the reloaded text if half of the save were
    // kept.
    const auto changedStored = [&stored](std::vector<typImportPatternData> links) {
        typImportPatternMaster changed = stored;
        changed.NAME = u"変えた"_s;
        changed.links = std::move(links);
        return changed;
    };
    // 65 characters is one more than the longest name the first test stores. Both new patterns and
    // changes of the stored one are tried, since a refusal must neither add a row nor touch the
    // existing one.
    const struct {
        const char* name;
        typImportPatternMaster pattern;
    } cases[] = {
        {"the engine refuses an insert", Pattern(u"InportForm"_s, u"次"_s, 0, {{u"拒否"_s, u"品番"_s}})},
        {"the engine refuses a link of the stored pattern", changedStored({{u"拒否"_s, u"品番"_s}})},
        {"a quote in the name", Pattern(u"InportForm"_s, u"仕入先'A'"_s, 0, {{u"a"_s, u"品番"_s}})},
        {"a quote in a read column's name", Pattern(u"InportForm"_s, u"次"_s, 0, {{u"品'番"_s, u"品番"_s}})},
        {"a read column's name of 65 characters", Pattern(u"InportForm"_s, u"次"_s, 0, {{tooLong, u"品番"_s}})},
        {"a target's name of 65 characters", changedStored({{u"a"_s, tooLong}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that the ID after the refused save can be compared with the one in the table
        // of cases.
        typImportPatternMaster next = c.pattern;
        EXPECT_FALSE(Tavrel::SaveImportPattern(u"InportForm"_s, next));
        EXPECT_EQ(next.ID, c.pattern.ID) << "a pattern not saved keeps its ID";
        std::vector<typImportPatternMaster> back;
        ASSERT_TRUE(Tavrel::GetImportPatternMasteFromFormName(u"InportForm"_s, back));
        // The same text is expected after each case, so nothing a refused save left behind can
        // reach the next one.
        EXPECT_EQ(Describe(back), "InportForm/元/0/0 [a>品番];");
    }
}

TEST_F(ImportPattern, DeletingTakesAPatternWithItsLinksAndRefusesOneWithout)
{
    std::vector<typImportPatternMaster> stored{Pattern(u"InportForm"_s, u"リンクあり"_s, 0, {{u"a"_s, u"品番"_s}}),
                                               Pattern(u"InportForm"_s, u"リンクなし"_s, 0, {})};
    for (typImportPatternMaster& pattern : stored)
        ASSERT_TRUE(Tavrel::SaveImportPattern(u"InportForm"_s, pattern));
    struct Case {
        const char* name;
        QString id;
        bool deleted;
    };
    // The order matters: "not stored" uses the ID that the first case has just deleted.
    const Case cases[] = {
        {"with links", stored[0].ID, true},
        {"without links", stored[1].ID, false},
        {"not stored", stored[0].ID, false},
        {"a quote in the id", u"{'}"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tavrel::DeleteImportPatternMaster(c.id), c.deleted);
    }
    // The pattern without links stays.
    std::vector<typImportPatternMaster> back;
    ASSERT_TRUE(Tavrel::GetImportPatternMasteFromFormName(u"InportForm"_s, back));
    // The remaining pattern keeps rank 1 although rank 0 is now free: a delete does not renumber
    // the others.
    EXPECT_EQ(Describe(back), "InportForm/リンクなし/1/0;");
    // The only link stored belonged to the deleted pattern, so the table of links must be empty.
    EXPECT_TRUE(project_.Rows(u"SELECT * FROM 取込パターンデータ"_s).empty());
}

} // namespace
