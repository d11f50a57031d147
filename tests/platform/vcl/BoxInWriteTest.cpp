// The doors of boxes and modal forms ask whether a write is open before they show one: the
// notice hears of every box inside a write, and without a notice the run log does; the box is
// shown all the same.
#include "platform/vcl/BoxInWrite.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MessageBox.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ScriptedModal.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using testing_support::ScopedSeam;

namespace {

class BoxInWriteForm : public TForm {
public:
    BoxInWriteForm() { setWindowTitle(u"確認"_s); }
};

vcl::MessageBoxRequest BoxSaying(const QString& text)
{
    vcl::MessageBoxRequest box;
    box.caption = u"Tavrel"_s;
    box.text = text;
    return box;
}

} // namespace

TEST(BoxInWrite, EveryBoxAndModalFormShownWhileAWriteIsOpenIsNoticedAndStillShown)
{
    bool open = false;
    QStringList noticed;
    const ScopedSeam question(vcl::SetWriteOpenQuestion, [&open] { return open; });
    const ScopedSeam notice(vcl::SetBoxInWriteNotice, [&noticed](const UnicodeString& what) { noticed << what; });
    testing_support::ScriptedBoxes boxes;
    testing_support::ScriptedModal modal;
    modal.Cancels<BoxInWriteForm>();
    BoxInWriteForm form;

    boxes.Answer(vcl::IDOK).Answer(vcl::IDOK);
    EXPECT_EQ(vcl::ShowMessageBox(BoxSaying(u"outside"_s)).result, vcl::IDOK);
    form.ShowModal();
    EXPECT_TRUE(noticed.isEmpty()) << noticed.join(u'|').toStdString();

    open = true;
    EXPECT_EQ(vcl::ShowMessageBox(BoxSaying(u"inside"_s)).result, vcl::IDOK);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(noticed.size(), 2);
    EXPECT_EQ(noticed[0], u"[Tavrel] inside"_s);
    EXPECT_EQ(noticed[1], u"[TForm] 確認"_s); // a form's class as its meta-object names it, and its caption
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(modal.Shown().size(), 2u);
}

// The program sets no notice: a box inside a write goes to the run log, and is no failure's
// reason that a later failure box would tell.
TEST(BoxInWrite, WithoutANoticeTheBoxIsWrittenToTheLogOnly)
{
    QStringList logged;
    const ScopedSeam question(vcl::SetWriteOpenQuestion, [] { return true; });
    const ScopedSeam notice(vcl::SetBoxInWriteNotice, vcl::BoxInWriteNotice());
    const ScopedSeam log(vcl::SetFailureLog, [&logged](const QString& line) { logged << line; });
    testing_support::ScriptedBoxes boxes;
    boxes.Answer(vcl::IDOK);
    const vcl::FailureWatch watch;
    EXPECT_EQ(vcl::ShowMessageBox(BoxSaying(u"waits"_s)).result, vcl::IDOK);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(u"[Tavrel] waits"_s)) << logged[0].toStdString();
    EXPECT_TRUE(watch.Reason().isEmpty());
}
