// The real file picker: Qt's own dialog in Japanese, showing the filter by its given name,
// listing every file for "*.*" (names without an extension too) and handing back the one
// chosen.
#include "platform/shell/FilePicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The names the dialog's file list shows, once it has read the folder.
QStringList ListedNames(QFileDialog& dialog, int expected)
{
    auto* view = dialog.findChild<QAbstractItemView*>(u"listView"_s);
    if (!view)
        return {};
    QStringList names;
    static_cast<void>(QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= expected; }, 5000));
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

TEST(FilePicker, TheRealPickerListsEveryFileForAllFilesAndReturnsTheChosenOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : {u"README"_s, u"manual.pdf"_s}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QStringList names;
    QStringList filters;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        names = ListedNames(*dialog, 2);
        // The program takes the dialog's one tree view for Qt's details view: a Qt that builds
        // the dialog otherwise must fail here, not leave the Japanese columns cut without a word.
        const QList<QTreeView*> views = dialog->findChildren<QTreeView*>();
        EXPECT_EQ(views.size(), 1) << "Qt's file dialog no longer has one tree view, its details view";
        if (views.size() == 1) {
            const QHeaderView* header = views.front()->header();
            EXPECT_GT(header->count(), 1);
            for (int section = 1; section < header->count(); ++section)
                EXPECT_EQ(header->sectionResizeMode(section), QHeaderView::ResizeToContents) << section;
        }
        if (const auto* box = dialog->findChild<QComboBox*>(u"fileTypeCombo"_s))
            for (int i = 0; i < box->count(); ++i)
                filters << box->itemText(i);
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttons << button->text();
        if (auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s))
            QTest::keyClicks(name, u"README"_s);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    shell::FilePickRequest request;
    request.initialFolder = folder.path();
    request.filter = u"全てのファイル(*.*)|*.*"_s;
    const std::optional<QString> chosen = shell::PickFile(request);

    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.filePath(u"README"_s));
    EXPECT_TRUE(names.contains(u"README"_s)) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(u"manual.pdf"_s)) << names.join(u'|').toStdString();
    EXPECT_EQ(filters, QStringList{u"全てのファイル(*.*)"_s});
    EXPECT_TRUE(buttons.contains(u"開く(&O)"_s)) << buttons.join(u'|').toStdString();
}

TEST(FilePicker, CancellingTheRealPickerChoosesNothing)
{
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    EXPECT_FALSE(shell::PickFile({nullptr, u"ファイルを開く"_s, QString(), u"全てのファイル(*.*)|*.*"_s}).has_value());
}

} // namespace
