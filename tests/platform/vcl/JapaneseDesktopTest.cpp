// The desktop the forms were laid out on: Japanese faces of the right width standing for the
// Windows families, the form default font, and Qt's boxes and calendar names in Japanese.
#include "platform/vcl/JapaneseDesktop.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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

} // namespace
