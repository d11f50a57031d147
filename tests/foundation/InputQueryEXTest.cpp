/*
 * Runs the text input dialog from call to result, with a script acting as the user while it is
 * open. The caller's string goes in as the initial text and comes back changed only when the
 * dialog is confirmed. On the way the text is trimmed, filtered by input type, limited in length
 * and, unless allowed, refused when empty. The scripts are registered before the call because the
 * call returns only after the dialog closes. Typed characters, editing keys and input method text
 * are each sent as their own events, since the filter has to treat them all alike.
 */
#include "foundation/InputQueryEX.h"
#include "foundation/setFolderNameFrm.h"
#include "platform/vcl/JapaneseDesktop.h"

#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shortens the calls: the wording is fixed, and the defaults are free text of up to 32 characters
// with an empty answer refused. The text is both input and output.
int Ask(QString& text, Tavrel::TInputType type = Tavrel::itText, int maxLength = 32, bool allowEmpty = false)
{
    return Tavrel::InputQueryEX(text, QStringLiteral("新しいフォルダ名を入力"), QStringLiteral("フォルダ名"),
                                QStringLiteral("新しいフォルダ"), type, maxLength, allowEmpty);
}

// Types each character as a key press with that text, as a keyboard would.
void TypeText(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        // The key code is unknown on purpose: full-width and Japanese characters have no key of
        // their own, so the edit has to go by the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

// One row of the filter table: the characters sent and what must remain in the edit. The row's
// name labels it in the test output.
struct TypingCase {
    const char* name;
    Tavrel::TInputType type;
    const char16_t* typed;
    const char16_t* shown;
};

// Must share a namespace with TypingCase, or GoogleTest won't find it and prints the raw bytes
// instead.
void PrintTo(const TypingCase& c, std::ostream* out)
{
    *out << c.name;
}

} // namespace

TEST(InputQueryEX, ShowsTheQuestionAndHandsBackTheTrimmedAnswer)
{
    testing_support::ScriptedModal modal;
    QString shownText;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        // Captured here and compared after the call, as the form may not be used once the call has
        // returned.
        shownText = form.FolderNameEdit->Text();
        EXPECT_EQ(form.Caption(), QStringLiteral("検索条件名称入力"));
        EXPECT_EQ(form.MessageLabel->Caption(), QStringLiteral("検索条件名称を入力"));
        EXPECT_EQ(form.InputItemLabel->Caption(), QStringLiteral("名称"));
        EXPECT_EQ(form.FolderNameEdit->MaxLength(), 32);
        EXPECT_TRUE(form.ShipmentChangeBtn->Default());
        // The trailing tab shows that trimming covers more than plain spaces.
        form.FolderNameEdit->SetText(QStringLiteral("  在庫一覧 \t"));
        form.ShipmentChangeBtn->click();
    });
    QString text = QStringLiteral("  古い名前  ");

    const int result = Tavrel::InputQueryEX(text, QStringLiteral("検索条件名称を入力"), QStringLiteral("名称"),
                                            QStringLiteral("検索条件名称入力"), Tavrel::itText, 32, false);

    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(shownText, QStringLiteral("古い名前"));
    EXPECT_EQ(text, QStringLiteral("在庫一覧"));
}

TEST(InputQueryEX, IdeographicSpaceIsNotTrimmed)
{
    testing_support::ScriptedModal modal;
    QString shownText;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        shownText = form.FolderNameEdit->Text();
        form.ShipmentChangeBtn->click();
    });
    // Only the outer ASCII spaces go; the ideographic spaces (U+3000) inside them stay.
    // QString::trimmed would remove both, so it can't stand in for the dialog's own trimming.
    QString text = QString::fromUtf16(u" \u3000棚Ａ\u3000 ");

    EXPECT_EQ(Ask(text), mrOk);
    EXPECT_EQ(shownText, QString::fromUtf16(u"\u3000棚Ａ\u3000"));
    EXPECT_EQ(text, QString::fromUtf16(u"\u3000棚Ａ\u3000"));
}

class InputTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(InputTyping, TheInputTypeFiltersTypedCharacters)
{
    testing_support::ScriptedModal modal;
    QString shown;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        TypeText(form.FolderNameEdit, QString::fromUtf16(GetParam().typed));
        shown = form.FolderNameEdit->Text();
        form.ShipmentChangeBtn->click();
    });
    QString text;

    EXPECT_EQ(Ask(text, GetParam().type), mrOk);
    EXPECT_EQ(shown, QString::fromUtf16(GetParam().shown));
    // Plain trimmed() is enough here because no expected text in the table begins or ends with an
    // ideographic space.
    EXPECT_EQ(text, QString::fromUtf16(GetParam().shown).trimmed());
}

// Filtering works character by character, so what is refused vanishes and the rest closes up: in
// the number row "12ab.-, 3７" loses the letters, minus, comma, space and full-width 7, leaving
// "12.3". The alphanumeric row keeps "-" and "_" but drops the full-width Ｚ. A type value outside
// the known ones must behave as free text.
INSTANTIATE_TEST_SUITE_P(
    Table, InputTyping,
    ::testing::Values(TypingCase{"text takes everything", Tavrel::itText, u"Ab -./,あ漢７", u"Ab -./,あ漢７"},
                      TypingCase{"number", Tavrel::itNumber, u"12ab.-, 3７", u"12.3"},
                      TypingCase{"real number", Tavrel::itRealNumber, u"1,234.5-e", u"1234.5"},
                      TypingCase{"alphanumeric", Tavrel::itAlphanumeric, u"Ab-_./ 9Ｚ", u"Ab-_9"},
                      TypingCase{"unknown type is text", static_cast<Tavrel::TInputType>(9), u"a-b c", u"a-b c"}));

TEST(InputQueryEX, EditingKeysStillWorkInANumberDialog)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        QTest::keyClicks(form.FolderNameEdit, QStringLiteral("123"));
        QTest::keyClick(form.FolderNameEdit, Qt::Key_Backspace);
        QTest::keyClick(form.FolderNameEdit, Qt::Key_Home);
        // Backspace has left "12" and Home has put the cursor in front; "x" is refused and "9"
        // goes in first, giving "912".
        QTest::keyClicks(form.FolderNameEdit, QStringLiteral("x9"));
        // Enter presses the default button, as in every dialog.
        QTest::keyClick(form.FolderNameEdit, Qt::Key_Return);
    });
    QString text;

    EXPECT_EQ(Ask(text, Tavrel::itNumber), mrOk);
    EXPECT_EQ(text, QStringLiteral("912"));
}

TEST(InputQueryEX, MaximumLengthStopsTyping)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        EXPECT_EQ(form.FolderNameEdit->MaxLength(), 16);
        // Twenty letters are sent and the first sixteen, A to P, remain; the surplus is dropped at
        // the end.
        TypeText(form.FolderNameEdit, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        form.ShipmentChangeBtn->click();
    });
    QString text;

    EXPECT_EQ(Ask(text, Tavrel::itText, 16), mrOk);
    EXPECT_EQ(text, QStringLiteral("ABCDEFGHIJKLMNOP"));
}

TEST(InputQueryEX, EmptyAnswerIsRefusedWithTheItemsMessageAndTheDialogStaysOpen)
{
    testing_support::ScriptedModal modal;
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    // Starts at a value that is no modal result the test expects, so a script that never ran can't
    // pass for mrNone.
    int resultAfterBlanks = -1;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        form.FolderNameEdit->SetText(QStringLiteral("  \t "));
        form.ShipmentChangeBtn->click();
        // Read between the two clicks, as the second one overwrites it.
        resultAfterBlanks = form.ModalResult();
        form.FolderNameEdit->SetText(QStringLiteral(" 新規 "));
        form.ShipmentChangeBtn->click();
    });
    QString text = QStringLiteral("old");

    EXPECT_EQ(Ask(text), mrOk);
    EXPECT_EQ(resultAfterBlanks, mrNone);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The message is built from the item caption passed by Ask, not from a fixed wording.
    EXPECT_EQ(boxes.Last().text, QStringLiteral("フォルダ名が入力されていません"));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_EQ(text, QStringLiteral("新規"));
}

TEST(InputQueryEX, EmptyAnswerIsHandedBackWhenAllowed)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        form.FolderNameEdit->SetText(QStringLiteral("   "));
        form.ShipmentChangeBtn->click();
    });
    // Starts non-empty, so the empty result proves that the string was overwritten.
    QString text = QStringLiteral("項目");

    EXPECT_EQ(Ask(text, Tavrel::itText, 32, true), mrOk);
    EXPECT_EQ(text, QString());
}

TEST(InputQueryEX, CancelLeavesTheCallersTextAsItWas)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        TypeText(form.FolderNameEdit, QStringLiteral("typed"));
        form.CancelBtn->click();
    });
    // The blanks around the word matter: they show that even the trimming of the initial text
    // doesn't reach the caller's string on cancel.
    QString text = QStringLiteral("  before ");

    EXPECT_EQ(Ask(text), mrCancel);
    EXPECT_EQ(text, QStringLiteral("  before "));
}

TEST(InputQueryEX, EscapeAndClosingCancel)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        TypeText(form.FolderNameEdit, QStringLiteral("x"));
        QTest::keyClick(form.FolderNameEdit, Qt::Key_Escape);
    });
    QString text = QStringLiteral("keep");

    EXPECT_EQ(Ask(text), mrCancel);
    EXPECT_EQ(text, QStringLiteral("keep"));
    // The list of shown windows holds the dialog alone, so cancelling raised no further modal
    // form.
    EXPECT_EQ(modal.Shown(), std::vector<QString>{QStringLiteral("TsetFolderNameForm")});
}

TEST(InputQueryEX, DialogIsLaidOutAsDesignedAndFocusesTheEdit)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([](TsetFolderNameForm& form) {
        EXPECT_EQ(form.size(), QSize(340, 122));
        EXPECT_EQ(form.MessageLabel->pos(), QPoint(3, 16));
        EXPECT_EQ(form.MessageLabel->font().pixelSize(), 13);
        EXPECT_EQ(form.InputItemLabel->geometry(), QRect(3, 47, 81, 17));
        EXPECT_EQ(form.InputItemLabel->Alignment(), taRightJustify);
        EXPECT_EQ(form.FolderNameEdit->geometry(), QRect(88, 45, 240, 21));
        EXPECT_EQ(form.FolderNameEdit->font().pixelSize(), 11);
        EXPECT_EQ(form.ShipmentChangeBtn->geometry(), QRect(124, 80, 100, 34));
        // The designed face may not be installed, so the expected family goes through the same
        // mapping to the face actually drawn.
        EXPECT_EQ(form.ShipmentChangeBtn->font().family(), vcl::DrawnFace(QStringLiteral("ＭＳ Ｐゴシック")));
        EXPECT_EQ(form.ShipmentChangeBtn->font().pixelSize(), 12);
        EXPECT_EQ(form.CancelBtn->geometry(), QRect(230, 80, 100, 34));
        EXPECT_TRUE(form.CancelBtn->Cancel());
        EXPECT_TRUE(form.FolderNameEdit->Focused());
        form.CancelBtn->click();
    });
    QString text;
    EXPECT_EQ(Ask(text), mrCancel);
}

TEST(InputQueryEX, InputMethodTextIsFilteredLikeTypedText)
{
    testing_support::ScriptedModal modal;
    modal.On<TsetFolderNameForm>([&](TsetFolderNameForm& form) {
        // The number type switches the input method off for the edit. The commit event is sent
        // straight to the widget all the same, so the filter itself must drop the "あ" from "1あ2".
        EXPECT_FALSE(form.FolderNameEdit->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("1あ2"));
        QApplication::sendEvent(form.FolderNameEdit, &commit);
        form.ShipmentChangeBtn->click();
    });
    QString text;

    EXPECT_EQ(Ask(text, Tavrel::itNumber), mrOk);
    EXPECT_EQ(text, QStringLiteral("12"));
}
