#pragma once
// Keys as a person presses them at a form, each sent to the widget that holds the focus at
// that moment, as the keyboard would: the tests of the forms' Enter, Tab and Up walks.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

#include <vector>

namespace testing_support {

struct WalkKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

inline const WalkKey kEnterKey{Qt::Key_Return};
inline const WalkKey kTabKey{Qt::Key_Tab};
inline const WalkKey kBackTabKey{Qt::Key_Backtab, Qt::ShiftModifier};
inline const WalkKey kUpKey{Qt::Key_Up};

// Presses the keys in turn in the window's focused widget; the widget focused afterwards.
inline QWidget* PressInTurn(QWidget& window, const std::vector<WalkKey>& keys)
{
    for (const WalkKey& k : keys)
        if (QWidget* focused = window.focusWidget())
            QTest::keyClick(focused, k.key, k.modifiers);
    return window.focusWidget();
}

// Gives a memo the focus with the caret at a place of its text (a negative place: the end),
// where the keys of a walk start.
inline void FocusMemoAt(QPlainTextEdit& memo, int caret)
{
    memo.setFocus();
    QTextCursor cursor = memo.textCursor();
    if (caret < 0)
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(caret);
    memo.setTextCursor(cursor);
}

// Gives an input the focus in its active window with its whole text selected, as a person does
// before typing over it.
inline void SelectAllIn(QWidget* input)
{
    QApplication::setActiveWindow(input->window());
    input->setFocus();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input))
        memo->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(input))
        edit->selectAll();
}

// Types text over an input's whole text as a person does, key by key.
inline void TypeInto(QWidget* input, const QString& text)
{
    SelectAllIn(input);
    QTest::keyClicks(input, text);
}

// Deletes an input's whole text as a person does.
inline void EraseIn(QWidget* input)
{
    SelectAllIn(input);
    QTest::keyClick(input, Qt::Key_Delete);
}

} // namespace testing_support
