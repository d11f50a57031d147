// OnEdited of the one-line and multi-line edits: raised by what the person does to the text,
// through real key, input-method, clipboard and drop events, never by the program's writes.
#include "platform/vcl/Forms.h"
#include "platform/vcl/Place.h"
#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using EditLog = std::vector<std::string>;

// The same steps on either edit: its widget, the one that takes a drop, and its text calls.
struct EditUnderTest {
    QWidget* keys;
    QWidget* dropTarget;
    std::function<void(const QString&)> setText;
    std::function<void()> clear;
    std::function<QString()> text;
    std::function<void()> toStart;
};

// A form with both edits, each holding 「12」 set by the program, the caret at its end.
struct EditedForm {
    TForm form;
    TEdit* edit = vcl::Place<TEdit>(&form, {8, 8, 120, 21});
    TMemo* memo = vcl::Place<TMemo>(&form, {8, 40, 120, 60});
    EditLog log;

    EditedForm()
    {
        form.resize(200, 120);
        edit->OnEdited = [this](QObject*) { log.push_back("edited:" + edit->Text().toStdString()); };
        memo->OnEdited = [this](QObject*) { log.push_back("edited:" + memo->Text().toStdString()); };
        edit->SetText(QStringLiteral("12"));
        memo->SetText(QStringLiteral("12"));
        memo->moveCursor(QTextCursor::End);
        form.show();
        QApplication::setActiveWindow(&form);
    }

    EditUnderTest Of(bool onMemo)
    {
        if (onMemo)
            return {memo, memo->viewport(), [this](const QString& t) { memo->SetText(t); },
                    [this] { memo->Clear(); }, [this] { return memo->Text(); },
                    [this] { memo->moveCursor(QTextCursor::Start); }};
        return {edit, edit, [this](const QString& t) { edit->SetText(t); }, [this] { edit->Clear(); },
                [this] { return edit->Text(); }, [this] { edit->setCursorPosition(0); }};
    }
};

void DropText(QWidget* target, const QString& text)
{
    // Qt hands a drop only to the widget that took the drag's entry.
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

struct EditedCase {
    const char* name;
    std::function<void(EditUnderTest&)> act;
    bool edited;   // OnEdited raised once, with the text that results
};

const std::vector<EditedCase>& EditedCases()
{
    static const std::vector<EditedCase> cases{
        {"SetText", [](EditUnderTest& e) { e.setText(QStringLiteral("34")); }, false},
        {"Clear", [](EditUnderTest& e) { e.clear(); }, false},
        {"Typing", [](EditUnderTest& e) { QTest::keyClick(e.keys, Qt::Key_5); }, true},
        {"Backspace", [](EditUnderTest& e) { QTest::keyClick(e.keys, Qt::Key_Backspace); }, true},
        {"Delete",
         [](EditUnderTest& e) {
             e.toStart();
             QTest::keyClick(e.keys, Qt::Key_Delete);
         },
         true},
        {"Paste",
         [](EditUnderTest& e) {
             QApplication::clipboard()->setText(QStringLiteral("7"));
             QTest::keyClick(e.keys, Qt::Key_V, Qt::ControlModifier);
         },
         true},
        {"Cut",
         [](EditUnderTest& e) {
             QTest::keyClick(e.keys, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e.keys, Qt::Key_X, Qt::ControlModifier);
         },
         true},
        {"Drop", [](EditUnderTest& e) { DropText(e.dropTarget, QStringLiteral("9")); }, true},
        {"InputMethod",
         [](EditUnderTest& e) {
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("３"));
             QApplication::sendEvent(e.keys, &commit);
         },
         true},
        {"Undo", [](EditUnderTest& e) { QTest::keyClick(e.keys, Qt::Key_Z, Qt::ControlModifier); }, true},
        {"Redo", [](EditUnderTest& e) { QTest::keyClick(e.keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
         true},
        {"TheSameCharacterTypedOverItself",
         [](EditUnderTest& e) {
             QTest::keyClick(e.keys, Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(e.keys, Qt::Key_2);
         },
         false},
    };
    return cases;
}

} // namespace

TEST(EditedEvent, FollowsThePersonsInputAndNeverTheProgramsWrites)
{
    for (const bool onMemo : {false, true})
        for (const EditedCase& c : EditedCases()) {
            SCOPED_TRACE(std::string(onMemo ? "TMemo " : "TEdit ") + c.name);
            EditedForm f;
            EditUnderTest e = f.Of(onMemo);
            e.keys->setFocus();
            if (std::string(c.name) == "Undo" || std::string(c.name) == "Redo") {
                QTest::keyClick(e.keys, Qt::Key_5);
                if (std::string(c.name) == "Redo")
                    QTest::keyClick(e.keys, Qt::Key_Z, Qt::ControlModifier);
                f.log.clear();
            }
            const QString before = e.text();
            c.act(e);
            if (c.edited) {
                EXPECT_NE(e.text(), before) << "the step changes the text";
                EXPECT_EQ(f.log, EditLog{"edited:" + e.text().toStdString()});
            } else {
                EXPECT_TRUE(f.log.empty());
            }
        }
}

TEST(EditedEvent, AProgramWriteInsideAHandlerOfTheChangeIsNoEdit)
{
    EditedForm f;
    // A handler that formats the text as the person types: the person's edit is reported once,
    // after the change, and the handler's own write not at all.
    f.edit->OnChange = [&f](QObject*) {
        if (f.edit->Text() == QStringLiteral("125"))
            f.edit->SetText(QStringLiteral("125.0"));
    };
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_5);
    EXPECT_EQ(f.log, EditLog{"edited:125.0"});
}
