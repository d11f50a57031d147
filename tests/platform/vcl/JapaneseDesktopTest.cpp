// The desktop the forms were laid out on: Japanese faces of the right width standing for the
// Windows families, the form default font, and Qt's boxes, file dialogs, calendar names and
// dates in Japanese whatever the machine's language.
#include "platform/vcl/JapaneseDesktop.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <clocale>
#include <utility>
#include <vector>

#include <utime.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(JapaneseDesktop, EveryWindowsFamilyDrawsWithOneOfItsInstalledStandIns)
{
    for (const vcl::FontSubstitute& entry : vcl::FontSubstitutes()) {
        QFont font(entry.family);
        font.setPixelSize(12);
        EXPECT_TRUE(entry.faces.contains(QFontInfo(font).family()))
            << entry.family.toStdString() << " draws with " << QFontInfo(font).family().toStdString();
    }
}

TEST(JapaneseDesktop, TheGothicFacesKeepHalfAnEmPerNarrowCharacter)
{
    // A date at 12 pixels takes 10 × 6 pixels, as the fields and columns sized for it expect.
    for (const QString& family : {u"ＭＳ ゴシック"_s, u"ＭＳ Ｐゴシック"_s}) {
        QFont font(family);
        font.setPixelSize(12);
        EXPECT_EQ(QFontMetrics(font).horizontalAdvance(u"2026/12/13"_s), 60) << family.toStdString();
    }
}

TEST(JapaneseDesktop, AWindowsFamilyIsMadeWithTheFaceQtDrawsItWith)
{
    for (const vcl::FontSubstitute& entry : vcl::FontSubstitutes()) {
        QFont named(entry.family);
        named.setPixelSize(12);
        EXPECT_EQ(vcl::DrawnFace(entry.family), QFontInfo(named).family()) << entry.family.toStdString();
    }
    EXPECT_EQ(vcl::DrawnFace(u"DejaVu Sans"_s), u"DejaVu Sans"_s);
    EXPECT_EQ(vcl::DrawnFace(u"ＭＳ ＵＩ ゴシック"_s), u"ＭＳ ＵＩ ゴシック"_s); // no stand-in named: Qt's own matching
}

TEST(JapaneseDesktop, TheApplicationFontIsTheFormDefault)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(font.family(), vcl::DrawnFace(u"ＭＳ Ｐゴシック"_s));
    EXPECT_EQ(font.pixelSize(), 12);
}

TEST(JapaneseDesktop, DatesAndWeeksAreJapanese)
{
    const QLocale locale;
    EXPECT_EQ(locale.language(), QLocale::Japanese);
    EXPECT_EQ(locale.monthName(12), u"12月"_s);
    EXPECT_EQ(locale.dayName(7), u"日曜日"_s);
    EXPECT_EQ(locale.firstDayOfWeek(), Qt::Sunday);
}

// The real box (not the tests' responder), read and answered once it is up.
QStringList ButtonsOfARealBox(int buttons)
{
    testing_support::ScopedSeam realBoxes(vcl::SetMessageBoxResponder, vcl::MessageBoxResponder{});
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        box->reject();
    });
    vcl::MessageBoxRequest request;
    request.caption = u"確認"_s;
    request.text = u"よろしいですか。"_s;
    request.flags = buttons | vcl::MB_ICONQUESTION;
    vcl::ShowMessageBox(request);
    texts.sort();
    return texts;
}

TEST(JapaneseDesktop, BoxesAnswerWithJapaneseButtons)
{
    const struct {
        int buttons;
        QStringList texts;
    } cases[] = {
        {vcl::MB_YESNOCANCEL, {u"いいえ(&N)"_s, u"キャンセル"_s, u"はい(&Y)"_s}},
        {vcl::MB_YESNO, {u"いいえ(&N)"_s, u"はい(&Y)"_s}},
        {vcl::MB_OKCANCEL, {u"OK"_s, u"キャンセル"_s}},
        {vcl::MB_OK, {u"OK"_s}},
    };
    for (const auto& c : cases) {
        QStringList expected = c.texts;
        expected.sort();
        EXPECT_EQ(ButtonsOfARealBox(c.buttons), expected) << c.buttons;
    }
}

// Qt's own dialogs as the program shows them, in this process: their texts and dates Japanese,
// whatever the machine's language; the C library and the programs this one starts keep the
// machine's language. Run again below in processes started in other languages.
TEST(JapaneseDesktop, QtsDialogsSpeakJapaneseAndWriteJapaneseDates)
{
    // The machine's language as the process was started in it, when a test below started it.
    if (qEnvironmentVariableIsSet("TAVREL_MACHINE_LC_ALL")) {
        EXPECT_EQ(qgetenv("LC_ALL"), qgetenv("TAVREL_MACHINE_LC_ALL")) << "given back to the programs started";
        EXPECT_EQ(qEnvironmentVariableIsSet("LC_ALL"), !qgetenv("TAVREL_MACHINE_LC_ALL").isEmpty());
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), qgetenv("TAVREL_MACHINE_CTYPE").constData()) << "the C library's";
    }

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString shop = folder.filePath(u"shop"_s);
    ASSERT_TRUE(QDir().mkdir(shop));
    const QDateTime changed(QDate(2026, 12, 16), QTime(9, 22));
    utimbuf times{};
    times.actime = times.modtime = static_cast<time_t>(changed.toSecsSinceEpoch());
    ASSERT_EQ(::utime(QFile::encodeName(shop).constData(), &times), 0);

    // A folder picker as the program's: Qt's own dialog, in its detail view.
    QFileDialog picker(nullptr, u"フォルダーを選択"_s, folder.path());
    picker.setFileMode(QFileDialog::Directory);
    picker.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    picker.setViewMode(QFileDialog::Detail);
    picker.show();
    auto* model = picker.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    const QModelIndex row = model->index(shop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->data(row.siblingAtColumn(2)).toString().isEmpty(); }));
    EXPECT_EQ(model->data(row.siblingAtColumn(2)).toString(), u"フォルダ"_s) << "its type";
    EXPECT_EQ(model->data(row.siblingAtColumn(3)).toString(), u"2026/12/16 9:22"_s) << "its date";
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), u"更新日"_s);
    picker.reject();

    const QDateEdit date(QDate(2026, 12, 16));
    EXPECT_EQ(date.text(), u"2026/12/16"_s);
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 12, 16));
    const auto* month = calendar.findChild<QToolButton*>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), u"12月"_s);
}

// The test above in processes started in other languages than Japanese, as a machine set to
// another language starts the program.
TEST(JapaneseDesktop, QtsDialogsAreJapaneseWhateverTheMachinesLanguage)
{
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> environment;
        QByteArray ctype; // the C library's, as the machine gives it
    } cases[] = {
        {"LANG=C", {{u"LANG"_s, u"C"_s}}, "C"},
        {"LC_ALL=C.UTF-8", {{u"LANG"_s, u"en_US.UTF-8"_s}, {u"LC_ALL"_s, u"C.UTF-8"_s}}, "C.UTF-8"},
        // The C library takes none of it, for the machine lacks the English dates: Qt reads
        // them all the same.
        {"LANG=C.UTF-8 with English dates", {{u"LANG"_s, u"C.UTF-8"_s}, {u"LC_TIME"_s, u"en_GB.UTF-8"_s}}, "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (name == u"LANG"_s || name == u"LANGUAGE"_s || name.startsWith(u"LC_"_s))
                environment.remove(name);
        QString all;
        for (const auto& [name, value] : c.environment) {
            environment.insert(name, value);
            if (name == u"LC_ALL"_s)
                all = value;
        }
        environment.insert(u"TAVREL_MACHINE_LC_ALL"_s, all);
        environment.insert(u"TAVREL_MACHINE_CTYPE"_s, QString::fromLatin1(c.ctype));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_filter=JapaneseDesktop.QtsDialogsSpeakJapaneseAndWriteJapaneseDates"_s});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(u"[  PASSED  ] 1 test"_s)) << said.toStdString();
    }
}

} // namespace
