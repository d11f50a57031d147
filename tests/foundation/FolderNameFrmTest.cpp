#include "foundation/FolderNameFrm.h"

#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(TFolderNameForm, RefusesABlankNameAndTrimsWhatItHandsBack)
{
    TFolderNameForm form;
    EXPECT_TRUE(form.setTitle(QStringLiteral("  名前変更 ")));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("名前変更"));
    EXPECT_TRUE(form.setFolderName(QStringLiteral("  棚 ")));
    EXPECT_EQ(form.FolderNameEdit->text(), QStringLiteral("  棚 "));
    EXPECT_EQ(form.getFolderName(), QStringLiteral("棚"));

    testing_support::ScriptedModal modal;
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    modal.On<TFolderNameForm>([](TFolderNameForm& shown) {
        shown.FolderNameEdit->setText(QStringLiteral("   "));
        shown.OkButtonClick();
        EXPECT_EQ(shown.ModalResult(), mrNone);
        shown.FolderNameEdit->setText(QStringLiteral("A"));
        shown.OkButtonClick();
    });

    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("名前が入力されていません。"));
}
