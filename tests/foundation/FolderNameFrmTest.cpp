/*
 * Drives the folder name dialog through scripted modal runs, with message boxes answered by script
 * too. Title and name are set on the form before it is shown, and the name is read back after it
 * closes. The cases cover a refused blank name, trimming, and the ways to confirm or cancel by
 * button and by key.
 */
#include "foundation/FolderNameFrm.h"

#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(TFolderNameForm, RefusesABlankNameAndTrimsWhatItHandsBack)
{
    TFolderNameForm form;
    EXPECT_TRUE(form.setTitle(QStringLiteral("  名前変更 ")));
    EXPECT_EQ(form.Caption(), QStringLiteral("名前変更"));
    EXPECT_TRUE(form.setFolderName(QStringLiteral("  棚 ")));
    // The edit keeps the blanks as given; trimming happens only when the name is read back.
    EXPECT_EQ(form.FolderNameEdit->Text(), QStringLiteral("  棚 "));
    EXPECT_EQ(form.getFolderName(), QStringLiteral("棚"));

    testing_support::ScriptedModal modal;
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    // ShowModal doesn't return until the dialog closes, so the steps to run inside it are
    // registered beforehand.
    modal.On<TFolderNameForm>([](TFolderNameForm& shown) {
        EXPECT_TRUE(shown.FolderNameEdit->Focused());
        shown.FolderNameEdit->SetText(QStringLiteral("   "));
        shown.OkButton->click();
        // mrNone means the dialog is still open, so the same script can go on to a valid name.
        EXPECT_EQ(shown.ModalResult(), mrNone);
        shown.FolderNameEdit->SetText(QStringLiteral("A"));
        shown.OkButton->click();
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    // Two clicks but one box: the blank name raised it, "A" did not.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("名前が入力されていません。"));
}

TEST(TFolderNameForm, CancelButtonAndEscapeCancelWithoutAMessage)
{
    testing_support::ScriptedModal modal;
    TFolderNameForm form;
    modal.On<TFolderNameForm>([](TFolderNameForm& shown) { shown.CancelButton->click(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    modal.On<TFolderNameForm>([](TFolderNameForm& shown) {
        QTest::keyClick(shown.FolderNameEdit, Qt::Key_Escape);
        EXPECT_EQ(shown.ModalResult(), mrCancel);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    modal.On<TFolderNameForm>([](TFolderNameForm& shown) {
        QTest::keyClicks(shown.FolderNameEdit, QStringLiteral("B1"));
        QTest::keyClick(shown.FolderNameEdit, Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.getFolderName(), QStringLiteral("B1"));
}
