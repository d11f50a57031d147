// The real folder picker speaks Japanese, whatever language the desktop is set to.
#include "platform/shell/FolderPicker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FolderPicker, TheRealPickerIsQtsOwnDialogInJapanese)
{
    QStringList labels;
    QStringList buttons;
    // The shot is queued before PickFolder because that call blocks in the dialog's own event
    // loop. With zero delay it fires inside that loop, when the dialog is the active modal widget
    // and its labels and buttons can be read.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        // Rejecting ends the modal loop, so PickFolder returns, and gives the empty result checked
        // below. The two lists are filled by then, which is why they are compared only after the
        // call.
        dialog->reject();
    });
    shell::FolderPickRequest request;
    request.title = u"ﾌｫﾙﾀﾞｰを選択してください"_s;
    request.initialFolder = QDir::homePath();
    EXPECT_FALSE(shell::PickFolder(request).has_value());
    EXPECT_TRUE(labels.contains(u"アドレス:"_s)) << labels.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(u"選択(&C)"_s)) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(u"キャンセル"_s)) << buttons.join(u'|').toStdString();
}

} // namespace
