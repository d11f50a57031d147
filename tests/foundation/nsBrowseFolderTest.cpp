/*
 * Checks the folder dialog's wide and narrow string forms without a user. A scripted picker is
 * installed in place of the real one, gives a fixed answer and keeps each request, so the tests
 * can compare both the path handed back and what was asked. The forms treat a cancel differently:
 * the wide one empties its result, the narrow one does not touch the caller's buffer.
 */
#include "foundation/nsBrowseFolder.h"

#include "platform/shell/FolderPicker.h"
#include "platform/vcl/NarrowText.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Answers the folder picker and records what it was asked.
class ScriptedPicker {
public:
    // The installed lambda holds this object's address, so the object must not be copied or moved
    // while the picker is in use.
    explicit ScriptedPicker(std::optional<QString> answer)
        : picker_(shell::SetFolderPicker, [this, answer](const shell::FolderPickRequest& request) {
              asked.push_back(request);
              return answer;
          })
    {
    }

    // Declared before picker_, so it exists before a request can arrive and is destroyed only
    // after picker_.
    std::vector<shell::FolderPickRequest> asked;

private:
    testing_support::ScopedSeam<shell::FolderPicker> picker_;
};

} // namespace

TEST(ShowBrowseFolderDlg, ChosenFolderComesBack)
{
    ScriptedPicker picker(QStringLiteral("/home/kei/在庫 案件"));
    UnicodeString result;

    EXPECT_TRUE(nsLib::ShowBrowseFolderDlg(nullptr, QStringLiteral("ﾌｫﾙﾀﾞｰを選択してください"),
                                           QStringLiteral("/home/kei"), result, true));

    EXPECT_EQ(result, QStringLiteral("/home/kei/在庫 案件"));
    ASSERT_EQ(picker.asked.size(), 1u);
    EXPECT_EQ(picker.asked[0].title, QStringLiteral("ﾌｫﾙﾀﾞｰを選択してください"));
    EXPECT_EQ(picker.asked[0].initialFolder, QStringLiteral("/home/kei"));
    EXPECT_TRUE(picker.asked[0].allowNewFolder);
}

TEST(ShowBrowseFolderDlg, CancelledWideFormEmptiesTheResult)
{
    ScriptedPicker picker(std::nullopt);
    // Starts non-empty so that the emptying can be seen.
    UnicodeString result = QStringLiteral("/old");

    EXPECT_FALSE(nsLib::ShowBrowseFolderDlg(nullptr, QStringLiteral("t"), QString(), result, true));
    EXPECT_EQ(result, QString());
}

TEST(ShowBrowseFolderDlg, NarrowFormWritesCp932AndLeavesTheBufferAloneWhenCancelled)
{
    char result[520] = "unchanged";
    {
        ScriptedPicker cancelled(std::nullopt);
        EXPECT_FALSE(nsLib::ShowBrowseFolderDlg(nullptr, "t", "/tmp", result, false));
        EXPECT_STREQ(result, "unchanged");
        EXPECT_FALSE(cancelled.asked[0].allowNewFolder);
    }
    {
        ScriptedPicker chosen(QStringLiteral("/data/写真"));
        EXPECT_TRUE(nsLib::ShowBrowseFolderDlg(nullptr, "t", "/tmp", result, true));
        EXPECT_EQ(AnsiString(result), ToNarrowString(QStringLiteral("/data/写真")));
    }
    {
        // The path has 601 characters and cannot fit in the 520-byte buffer. The call then fails
        // as a whole instead of storing a shortened path.
        ScriptedPicker tooLong(QStringLiteral("/") + QString(600, u'a'));
        std::strcpy(result, "unchanged");
        EXPECT_FALSE(nsLib::ShowBrowseFolderDlg(nullptr, "t", "/tmp", result, true));
        EXPECT_STREQ(result, "unchanged");
    }
}
