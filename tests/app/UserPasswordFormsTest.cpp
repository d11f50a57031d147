// The user-password entry and change dialogs on a project made from the template, pressed
// through their real buttons; boxes answered by the test.
#include "app/PassChangeFrm.h"
#include "app/ResistFrm.h"
#include "model/UserPassword.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"
#include "tests/support/TemplateProject.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedBoxes;
using testing_support::ScriptedModal;

// The text of the box after a wrong entry, compared in full, so a change of wording in the dialog
// has to be made here too.
const QString kWrongEntry = QStringLiteral("パスワードの入力に誤りがあります。");

class UserPasswordForms : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a project that
    // failed to open.
    void SetUp() override { ASSERT_TRUE(project_.IsOpen()); }
    // Reads the column straight from the table, past the password functions, so a test sees what
    // is really stored. The at(0).at(0) needs the ADMIN row to exist; a project without a password
    // gives an empty string.
    QString StoredPass() const
    {
        return project_.Rows(QStringLiteral("SELECT PASS FROM ユーザ WHERE USER='ADMIN'")).at(0).at(0);
    }
    // Lives longer than the forms, which are locals of each test body and so are gone before the
    // project is.
    testing_support::TemplateProject project_;
};

TEST_F(UserPasswordForms, EntryAcceptsTheRightPasswordWithBlanksAndEmptiesTheEditAfterAWrongOne)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SECRET")));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    // One answer is queued because only the wrong entry should bring up a box; the right one
    // closes the dialog silently.
    boxes.Answer(vcl::IDOK);
    TResistForm form;
    // The handler is only registered here. It runs inside ShowModal below, once the dialog is up,
    // and plays the user.
    modal.On<TResistForm>([](TResistForm& shown) {
        EXPECT_TRUE(shown.PasswordEdit->Focused());
        // Real key events, so the edit's own upper-casing takes part; the SetText calls further
        // down put the text in directly.
        QTest::keyClicks(shown.PasswordEdit, QStringLiteral("wrong"));
        EXPECT_EQ(shown.PasswordEdit->Text(), QStringLiteral("WRONG")); // upper case only
        shown.UserResistBtn->click();
        EXPECT_EQ(shown.ModalResult(), mrNone);
        EXPECT_TRUE(shown.PasswordEdit->Text().isEmpty());
        // The blanks around the word must not count: "  SECRET " has to match the stored SECRET.
        shown.PasswordEdit->SetText(QStringLiteral("  SECRET "));
        shown.UserResistBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, kWrongEntry);
}

TEST_F(UserPasswordForms, FiveWrongEntriesOrTheCloseButtonCancelTheEntry)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("SECRET")));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    // One answer for each wrong entry, the last included, since that one also shows its box before
    // the dialog cancels.
    for (int i = 0; i < TResistForm::kMaxWrongEntries; ++i)
        boxes.Answer(vcl::IDOK);
    TResistForm form;
    modal.On<TResistForm>([](TResistForm& shown) {
        for (int i = 1; i <= TResistForm::kMaxWrongEntries; ++i) {
            // Checked before each press, so the dialog must still be open after every wrong entry
            // but the last; a limit that struck one entry early would fail here with its number.
            EXPECT_EQ(shown.ModalResult(), mrNone) << i;
            shown.PasswordEdit->SetText(QStringLiteral("GUESS%1").arg(i));
            shown.UserResistBtn->click();
        }
        EXPECT_EQ(shown.ModalResult(), mrCancel);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(boxes.Shown().size(), static_cast<size_t>(TResistForm::kMaxWrongEntries));

    // A new showing counts afresh; closing cancels without a box.
    modal.On<TResistForm>([](TResistForm& shown) {
        // The same form object is shown again. Had the count of the first showing been kept, this
        // single wrong entry would already cancel and the result would not be mrNone.
        shown.PasswordEdit->SetText(QStringLiteral("GUESS"));
        shown.UserResistBtn->click();
        EXPECT_EQ(shown.ModalResult(), mrNone);
        shown.CloseBtn->click();
    });
    boxes.Answer(vcl::IDOK);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The first showing gave kMaxWrongEntries boxes and the wrong entry here one more; the close
    // button adds none.
    EXPECT_EQ(boxes.Shown().size(), static_cast<size_t>(TResistForm::kMaxWrongEntries) + 1);
}

TEST_F(UserPasswordForms, ChangeStoresOnlyAHashThatDiffersFromAnotherProjectsOfTheSamePassword)
{
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    TPassChangeForm form;
    modal.On<TPassChangeForm>([](TPassChangeForm& shown) {
        EXPECT_TRUE(shown.PasswordEdit->Focused());
        shown.PasswordEdit->SetText(QStringLiteral("  ")); // no password yet: the old one is blank
        shown.NewPasswordEdit->SetText(QStringLiteral("NEWPASS"));
        // The blanks around the repetition must be dropped before the comparison, or it would
        // differ from NEWPASS and the change would be refused.
        shown.ReinputPassword->SetText(QStringLiteral(" NEWPASS "));
        shown.UserResistBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("パスワードを変更しました"));
    // Kept for the comparison with the second project below. The next two checks show that the
    // stored text does not contain the password and still lets it be verified.
    const QString first = StoredPass();
    EXPECT_FALSE(first.contains(QStringLiteral("NEWPASS")));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("NEWPASS")));

    // The same password in another project is stored differently.
    {
        // SetPassWord takes no project and works on the one now open, so opening this one
        // redirects it. The inner scope closes this project before the fixture's own goes.
        testing_support::TemplateProject other;
        ASSERT_TRUE(other.IsOpen());
        ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("NEWPASS")));
        const QString second = other.Rows(QStringLiteral("SELECT PASS FROM ユーザ WHERE USER='ADMIN'")).at(0).at(0);
        // Needed beside the comparison: an empty value would also differ from the first and let
        // the test pass without anything stored.
        EXPECT_FALSE(second.isEmpty());
        EXPECT_NE(second, first);
    }
}

TEST_F(UserPasswordForms, ChangeChecksTheOldPasswordAndTheRepetitionBeforeStoring)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("OLD")));
    // Taken before the dialog runs, so that the last check can prove that neither failed attempt
    // wrote anything.
    const QString stored = StoredPass();
    ScriptedModal modal;
    ScriptedBoxes boxes;
    // Two presses fail, each with its own box: first the old password, then the repetition.
    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    TPassChangeForm form;
    modal.On<TPassChangeForm>([](TPassChangeForm& shown) {
        shown.PasswordEdit->SetText(QStringLiteral("WRONG"));
        shown.NewPasswordEdit->SetText(QStringLiteral("A"));
        shown.ReinputPassword->SetText(QStringLiteral("A"));
        shown.UserResistBtn->click();
        // The focus goes to the field at fault, here the old password, and after the second
        // failure to the new one.
        EXPECT_TRUE(shown.PasswordEdit->Focused());
        shown.PasswordEdit->SetText(QStringLiteral("OLD"));
        // The new password still holds the A of the first attempt, so with the old one now right
        // only A against B is left to complain about.
        shown.ReinputPassword->SetText(QStringLiteral("B"));
        shown.UserResistBtn->click();
        EXPECT_TRUE(shown.NewPasswordEdit->Focused());
        EXPECT_EQ(shown.ModalResult(), mrNone);
        shown.CloseBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("元のパスワードの入力に誤りがあります。"));
    EXPECT_EQ(boxes.Shown()[1].text, QStringLiteral("新パスワードと新パスワード(再入力)の内容が一致しません。"));
    EXPECT_EQ(StoredPass(), stored);
}

TEST_F(UserPasswordForms, AnEmptyNewPasswordAsksFirstAndYesRemovesTheProtection)
{
    ASSERT_TRUE(Tavrel::SetPassWord(QStringLiteral("OLD")));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    // The answers are used in order: No to the first question, Yes when the second press asks
    // again, and OK for the message that follows the change.
    boxes.Answer(vcl::IDNO).Answer(vcl::IDYES).Answer(vcl::IDOK);
    TPassChangeForm form;
    modal.On<TPassChangeForm>([](TPassChangeForm& shown) {
        shown.PasswordEdit->SetText(QStringLiteral("OLD"));
        // Both new password fields are still empty, which is what makes the dialog ask before it
        // stores.
        shown.UserResistBtn->click();
        EXPECT_EQ(shown.ModalResult(), mrNone); // No: the dialog stays
        EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("OLD")));
        // Nothing is typed again: after No the old password must still be in its field for this
        // press to get as far as the question.
        shown.UserResistBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("新パスワードが入力しないとパスワードの設定が解除されます。\n続行しますか？"));
    // Removing the protection stores an empty value, not the hash of an empty password, and an
    // empty entry is then accepted.
    EXPECT_TRUE(StoredPass().isEmpty());
    EXPECT_TRUE(Tavrel::CheckPassWord(QString()));
}

TEST_F(UserPasswordForms, ARefusedStoreShowsAnErrorAndKeepsTheDialogOpen)
{
    // The trigger makes SQLite abort any update of the table, so the dialog's input is all valid
    // and only the store itself fails.
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ユーザ BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    TPassChangeForm form;
    modal.On<TPassChangeForm>([](TPassChangeForm& shown) {
        // The old password field is left empty, which is right for a project that has no password
        // yet.
        shown.NewPasswordEdit->SetText(QStringLiteral("NEW"));
        shown.ReinputPassword->SetText(QStringLiteral("NEW"));
        shown.UserResistBtn->click();
        EXPECT_EQ(shown.ModalResult(), mrNone);
        // The refused store leaves the dialog open, so the handler has to close it for ShowModal
        // to return.
        shown.CloseBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("パスワードを変更できませんでした。"));
    EXPECT_EQ(boxes.Last().icon, vcl::MsgIcon::Error);
    EXPECT_TRUE(StoredPass().isEmpty());
}

TEST_F(UserPasswordForms, ARefusedStoreTellsTheEnginesReasonBehindTheBox)
{
    // The trigger's message is a text that the dialog would not use by itself, so finding it in
    // the details shows that it came from the database.
    project_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON ユーザ BEGIN SELECT RAISE(ABORT, '書けません'); END"));
    ScriptedModal modal;
    ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    TPassChangeForm form;
    modal.On<TPassChangeForm>([](TPassChangeForm& shown) {
        shown.NewPasswordEdit->SetText(QStringLiteral("NEW"));
        shown.ReinputPassword->SetText(QStringLiteral("NEW"));
        shown.UserResistBtn->click();
        shown.CloseBtn->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    // The details travel apart from the box's main text. They carry the engine's reason and the
    // statement with its ? placeholder, not with the value put in.
    const QString details = boxes.Last().details;
    EXPECT_TRUE(details.contains(QStringLiteral("書けません"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("UPDATE ユーザ SET PASS=?"))) << details.toStdString();
    EXPECT_FALSE(details.contains(QStringLiteral("$5$"))) << "a bound value is never told";
}

} // namespace

namespace {

TEST_F(UserPasswordForms, EntryAcceptsAnOldClearPasswordOnceAndLeavesItHashed)
{
    // Writes the clear text directly, because SetPassWord would store it hashed.
    project_.Execute(QStringLiteral("UPDATE ユーザ SET PASS='OLDCLEAR' WHERE USER='ADMIN'"));
    ScriptedModal modal;
    TResistForm form;
    modal.On<TResistForm>([](TResistForm& shown) {
        // Typed in lower case, the word becomes OLDCLEAR in the edit and so matches the stored
        // text. Return then stands in for a click on the button.
        QTest::keyClicks(shown.PasswordEdit, QStringLiteral("oldclear"));
        QTest::keyClick(shown.PasswordEdit, Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    // The accepted entry itself must have replaced the clear text: the test stores nothing after
    // the dialog, yet the same password must still verify.
    EXPECT_FALSE(StoredPass().contains(QStringLiteral("OLDCLEAR")));
    EXPECT_TRUE(Tavrel::CheckPassWord(QStringLiteral("OLDCLEAR")));
}

} // namespace
