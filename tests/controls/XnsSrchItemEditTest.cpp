// The search item edit: filtering its candidates, the list window's size and place, and
// choosing with keys, the mouse, the drop button and by index.
#include "controls/XnsSrchItemEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A window holding one edit at a chosen place, active, with the focus in the edit.
struct EditWindow {
    explicit EditWindow(QPoint at = QPoint(100, 100), int width = 150)
    {
        window.setGeometry(at.x(), at.y(), width + 40, 60);
        edit = new XnsSrchItemEdit(&window);   // owned by the window
        edit->setGeometry(10, 10, width, 24);
        window.show();
        window.activateWindow();
        // A widget gets the keyboard focus only in an active window, so activation is awaited
        // before setFocus. Without the wait the key tests would depend on timing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(edit->hasFocus());
    }

    void SetItems(std::initializer_list<QString> texts)
    {
        TStringList items;
        for (const QString& text : texts)
            items.Add(text);
        edit->SetItems(items);
    }

    QWidget window;
    XnsSrchItemEdit* edit = nullptr;
};

// Reads the texts of the one list that all edits share, in display order. It does not look at
// whether the window is visible, so tests check GetListShowing separately; with no list at all the
// result is empty.
QStringList Shown()
{
    QStringList texts;
    const QListWidget* list = XnsSrchItemEdit::GetRefList();
    if (!list)
        return texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Measures the edit's list font on the list widget itself, so that the row height follows the
// fonts and resolution of the machine running the test instead of a fixed number.
int ListRowHeight(const XnsSrchItemEdit& edit)
{
    return QFontMetrics(edit.ListFont().Qt, XnsSrchItemEdit::GetRefList()).height();
}

// A list widget can have a current item that is not selected, so both are checked, and -1 means
// that no row is chosen. The list has to exist, so call this while an edit is alive.
int SelectedRow()
{
    const QListWidget* list = XnsSrchItemEdit::GetRefList();
    const QListWidgetItem* current = list->currentItem();
    return current && current->isSelected() ? list->row(current) : -1;
}

} // namespace

TEST(XnsSrchItemEdit, TypingFiltersByLeadingTextWithCase)
{
    EditWindow w;
    w.SetItems({u"abc"_qs, u"xab"_qs, u"ab"_qs});
    int changes = 0;
    // The handler does more than count: typing opens the list only when OnChange is set, as a
    // later test shows.
    w.edit->OnChange = [&](QObject*) { ++changes; };
    // Two keystrokes fire OnChange twice. Of the three items xab drops out because it merely
    // contains the typed text, and the other two keep the order in which they were added.
    QTest::keyClicks(w.edit, u"ab"_qs);
    EXPECT_TRUE(w.edit->GetListShowing());
    EXPECT_EQ(Shown(), (QStringList{u"abc"_qs, u"ab"_qs}));
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(w.edit->hasFocus());   // the list showed without taking the focus

    // The comparison is case-sensitive, so AB matches none of the items, and a list without any
    // match is not shown.
    w.edit->SetText(QString());
    QTest::keyClicks(w.edit, u"AB"_qs);
    EXPECT_FALSE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, AnExtractHandlerDecidesTheMatch)
{
    EditWindow w;
    w.SetItems({u"abc"_qs, u"xab"_qs, u"ab"_qs, u"Tokyo"_qs});
    // The empty handler is needed, because without an OnChange handler typing would not open the
    // list.
    w.edit->OnChange = [](QObject*) {};
    // The flag arrives as true even for entries that don't begin with the typed text, so the
    // handler's answer alone decides. Here AB finds xab in any case and position, while Tokyo is
    // refused.
    w.edit->OnExtractItem = [](QObject*, const QString& typed, const QString& entry, bool& extract) {
        EXPECT_TRUE(extract);
        extract = entry.contains(typed, Qt::CaseInsensitive);
    };
    QTest::keyClicks(w.edit, u"AB"_qs);
    EXPECT_EQ(Shown(), (QStringList{u"abc"_qs, u"xab"_qs, u"ab"_qs}));
}

TEST(XnsSrchItemEdit, WithoutAChangeHandlerTypingOpensNothing)
{
    EditWindow w;
    w.SetItems({u"abc"_qs});
    QTest::keyClicks(w.edit, u"a"_qs);
    EXPECT_FALSE(w.edit->GetListShowing());
    // The Down key opens the list without any OnChange handler; just the opening by typing depends
    // on one.
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_TRUE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, DownOnAnEmptyEditShowsEverything)
{
    EditWindow w;
    w.SetItems({u"b"_qs, u"a"_qs, u"c"_qs});
    // Every text begins with the empty text, so all entries pass the filter. They appear in the
    // order added, since Sorted is still off.
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_EQ(Shown(), (QStringList{u"b"_qs, u"a"_qs, u"c"_qs}));
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_FALSE(w.edit->GetListShowing());

    // Without extraction every entry shows, whatever was typed; sorted when asked.
    w.edit->Extract = false;
    w.edit->Sorted = true;
    // No item begins with zzz, so a filter that was still active would leave the list empty.
    w.edit->SetText(u"zzz"_qs);
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_EQ(Shown(), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
}

TEST(XnsSrchItemEdit, TheListShowsAtMostMaxDispItemsRows)
{
    struct Case {
        int entries;
        int rows;
    };
    // 25 entries are cut to 20 rows, the limit in force when a test sets none, while 3 entries get
    // just 3 rows. The window is 2 pixels higher than its rows.
    for (const Case c : {Case{25, 20}, Case{3, 3}}) {
        EditWindow w;
        TStringList items;
        for (int k = 0; k < c.entries; ++k)
            items.Add(QStringLiteral("item%1").arg(k));
        w.edit->SetItems(items);
        QTest::keyClick(w.edit, Qt::Key_Down);
        ASSERT_TRUE(w.edit->GetListShowing());
        EXPECT_EQ(XnsSrchItemEdit::GetRefForm()->height(), ListRowHeight(*w.edit) * c.rows + 2)
            << c.entries;
        // Short entries don't narrow the window: it stays as wide as the edit, which is 150 by
        // default in EditWindow.
        EXPECT_EQ(XnsSrchItemEdit::GetRefForm()->width(), 150);
    }
}

TEST(XnsSrchItemEdit, AWideEntryWidensTheWindow)
{
    EditWindow w;
    const QString wide = QString(60, QChar(u'W'));
    w.SetItems({wide, u"a"_qs});
    QTest::keyClick(w.edit, Qt::Key_Down);
    const int textWidth = QFontMetrics(w.edit->ListFont().Qt, XnsSrchItemEdit::GetRefList()).horizontalAdvance(wide);
    // The width check below means something only if the text needs more than the edit's 150
    // pixels, so this is made sure of first. A text 600 pixels wide, for example, would call for a
    // window of 622.
    ASSERT_GT(textWidth + 22, 150);
    EXPECT_EQ(XnsSrchItemEdit::GetRefForm()->width(), textWidth + 22);
}

TEST(XnsSrchItemEdit, TheListOpensBelowOrAboveTheEdit)
{
    {
        EditWindow w;
        w.SetItems({u"a"_qs, u"b"_qs});
        QTest::keyClick(w.edit, Qt::Key_Down);
        // The list starts 2 pixels left of the edit and directly at its lower edge.
        const QPoint below = w.edit->mapToGlobal(QPoint(-2, w.edit->height()));
        EXPECT_EQ(XnsSrchItemEdit::GetRefForm()->pos(), below);
    }
    const int desktopHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The window starts 80 pixels above the bottom of the screen and the edit 10 pixels further
    // down. With its height of 24 that leaves 46 pixels under the edit, and the four rows have to
    // go above it.
    EditWindow w(QPoint(100, desktopHeight - 80));
    w.SetItems({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
    QTest::keyClick(w.edit, Qt::Key_Down);
    const QWidget* form = XnsSrchItemEdit::GetRefForm();
    const QPoint editTop = w.edit->mapToGlobal(QPoint(0, 0));
    // Above the edit the window keeps a gap of 4 pixels, while below it there is none.
    EXPECT_EQ(form->y() + form->height() + 4, editTop.y());
}

TEST(XnsSrchItemEdit, ChoosingWithKeysTakesTheIndexInTheList)
{
    EditWindow w;
    // Only the address of this variable matters: it travels with the item as its object and has to
    // come back unchanged in the handlers.
    int object = 5;
    TStringList items;
    items.Add(u"abc"_qs);
    items.Add(u"xab"_qs);
    items.AddObject(u"ab"_qs, &object);
    w.edit->SetItems(items);
    int changes = 0;
    w.edit->OnChange = [&](QObject*) { ++changes; };
    std::vector<std::string> chain;
    // The three handlers run in a fixed order and share the text by reference. The exclamation
    // mark added here is therefore already seen by the object handler and the after handler, and
    // it ends up in the edit.
    w.edit->OnSetEditTextFromList = [&](QObject*, QString& text) {
        chain.push_back("text " + text.toStdString());
        text += u"!"_qs;
    };
    w.edit->OnSetEditObjectFromList = [&](QObject*, QString& text, void* chosen) {
        chain.push_back("object " + text.toStdString());
        EXPECT_EQ(chosen, &object);
    };
    w.edit->OnAfterEditTextFromList = [&](QObject*, QString& text, void*) {
        chain.push_back("after " + text.toStdString());
    };
    QTest::keyClicks(w.edit, u"ab"_qs);
    ASSERT_EQ(Shown(), (QStringList{u"abc"_qs, u"ab"_qs}));
    const int changesBefore = changes;
    // Typing opened the list with no row selected, so the first Down goes to row 0. The last Down
    // stays on row 1 and does not wrap round to the top.
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), 0);
    QTest::keyClick(w.edit, Qt::Key_Down);
    QTest::keyClick(w.edit, Qt::Key_Down);   // stays on the last entry
    EXPECT_EQ(SelectedRow(), 1);
    QTest::keyClick(w.edit, Qt::Key_Return);
    // The index counts rows of the filtered list, not of the items: ab is the third item, index 2,
    // but the second row shown, index 1.
    EXPECT_EQ(w.edit->GetItemIndex(), 1);
    EXPECT_EQ(w.edit->GetText(), u"ab!"_qs);
    EXPECT_FALSE(w.edit->GetListShowing());
    EXPECT_EQ(changes, changesBefore);   // the choice fires no OnChange
    EXPECT_EQ(chain, (std::vector<std::string>{"text ab", "object ab!", "after ab!"}));
}

TEST(XnsSrchItemEdit, UpOnTheFirstEntrySelectsNothing)
{
    EditWindow w;
    w.SetItems({u"a"_qs, u"b"_qs});
    // The first Down opens the list without selecting anything, and the second selects row 0.
    QTest::keyClick(w.edit, Qt::Key_Down);
    QTest::keyClick(w.edit, Qt::Key_Down);
    EXPECT_EQ(SelectedRow(), 0);
    // Up on the first row removes the selection instead of staying there or wrapping to the last
    // row, which gives the user a way back to the typed text.
    QTest::keyClick(w.edit, Qt::Key_Up);
    EXPECT_EQ(SelectedRow(), -1);
    // A text that is in no entry makes the next step clear: had Return taken a row, it would have
    // replaced this one.
    w.edit->SetText(u"kept"_qs);
    QTest::keyClick(w.edit, Qt::Key_Return);   // nothing selected: the text stays
    EXPECT_EQ(w.edit->GetText(), u"kept"_qs);
    EXPECT_EQ(w.edit->GetItemIndex(), -1);
    EXPECT_FALSE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, ChoosingWithTheMouse)
{
    EditWindow w;
    w.SetItems({u"one"_qs, u"two"_qs, u"three"_qs});
    std::vector<QObject*> mouseSenders;
    // Presses in the list are also reported through the edit's OnMouseDown, with the list widget
    // as sender. The check at the end relies on this to tell the two sources apart.
    w.edit->OnMouseDown = [&](QObject* sender, TMouseButton, TShiftState, int, int) {
        mouseSenders.push_back(sender);
    };
    QTest::keyClick(w.edit, Qt::Key_Down);
    QListWidget* list = XnsSrchItemEdit::GetRefList();
    // One and a half row heights down is the middle of the second row: with rows of 16 pixels, y
    // is 24.
    const QPoint overSecond(5, ListRowHeight(*w.edit) + ListRowHeight(*w.edit) / 2);
    // The events go to the viewport because that is where an item view receives its mouse input.
    // No button is held in this one, so moving over a row is enough to select it.
    QMouseEvent move(QEvent::MouseMove, overSecond, list->viewport()->mapToGlobal(overSecond),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(SelectedRow(), 1);
    // The press alone makes the choice; no release is sent before the results are checked.
    QMouseEvent press(QEvent::MouseButtonPress, overSecond, list->viewport()->mapToGlobal(overSecond),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    EXPECT_EQ(w.edit->GetText(), u"two"_qs);
    EXPECT_EQ(w.edit->GetItemIndex(), 1);
    // After a choice the whole text is selected, so further typing would replace it.
    EXPECT_EQ(w.edit->Selection(), u"two"_qs);
    EXPECT_FALSE(w.edit->GetListShowing());
    EXPECT_EQ(mouseSenders, (std::vector<QObject*>{list}));
}

TEST(XnsSrchItemEdit, ChoosingByIndex)
{
    EditWindow w;
    int object = 1;
    TStringList items;
    items.Add(u"a"_qs);
    items.AddObject(u"b"_qs, &object);
    items.Add(u"c"_qs);
    w.edit->SetItems(items);
    void* seen = nullptr;
    // Choosing by index runs the same after handler as choosing in the list. It gets the item's
    // object and may still change the text, so b arrives in the edit as B.
    w.edit->OnAfterEditTextFromList = [&](QObject*, QString& text, void* chosen) {
        seen = chosen;
        text = text.toUpper();
    };
    w.edit->SetItemIndex(1);
    EXPECT_EQ(w.edit->GetItemIndex(), 1);
    EXPECT_EQ(w.edit->GetText(), u"B"_qs);
    EXPECT_EQ(seen, &object);

    w.edit->OnAfterEditTextFromList = nullptr;
    // Index 10 is past the three items. It raises no error but clears the choice: the index
    // becomes -1 and the text empty.
    w.edit->SetItemIndex(10);
    EXPECT_EQ(w.edit->GetItemIndex(), -1);
    EXPECT_EQ(w.edit->GetText(), QString());
    EXPECT_FALSE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, SettingTextFromCodeFiresChangeButOpensNoList)
{
    EditWindow w;
    w.SetItems({u"abc"_qs});
    int changes = 0;
    w.edit->OnChange = [&](QObject*) { ++changes; };
    // The handler is set and ab would match abc, so typing the same text would open the list. That
    // it stays closed is due to the text coming from code.
    w.edit->SetText(u"ab"_qs);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, PasteTakesTheFirstLine)
{
    struct Case {
        QString clipboard;
        QString pasted;
    };
    // The text is cut at the line feed, and the carriage return before it stays in the pasted
    // part. Text without a line break is pasted whole.
    for (const Case& c : {Case{u"abc\r\ndef"_qs, u"abc\r"_qs}, Case{u"whole"_qs, u"whole"_qs}}) {
        EditWindow w;
        QGuiApplication::clipboard()->setText(c.clipboard);
        // Placing the cursor between two brackets shows that the paste goes in at the cursor and
        // leaves the text on both sides alone.
        w.edit->SetText(u"[]"_qs);
        w.edit->setSelection(1, 0);
        QTest::keyClick(w.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.edit->GetText(), u"["_qs + c.pasted + u"]"_qs);
    }
}

TEST(XnsSrchItemEdit, TheDropButtonOpensAndClosesTheList)
{
    EditWindow w;
    w.SetItems({u"a"_qs, u"b"_qs});
    // SetButtonDisp alone does not bring up the button; it becomes visible once SetButtonUse is on
    // as well.
    w.edit->SetButtonDisp(true);
    EXPECT_FALSE(w.edit->DropButton()->isVisible());
    w.edit->SetButtonUse(true);
    ASSERT_TRUE(w.edit->DropButton()->isVisible());
    EXPECT_EQ(w.edit->DropButton()->text(), u"▼"_qs);
    EXPECT_EQ(w.edit->DropButton()->width(), 18);
    // The button ends 4 pixels before the right edge of the edit: 150 - 18 - 4 puts it at x = 128.
    EXPECT_EQ(w.edit->DropButton()->x(), 150 - 18 - 4);
    QTest::mouseClick(w.edit->DropButton(), Qt::LeftButton);
    EXPECT_TRUE(w.edit->GetListShowing());
    // The second click has to end with the list closed. If its press closed the list as a press
    // from outside and its click then opened it again, this would fail.
    QTest::mouseClick(w.edit->DropButton(), Qt::LeftButton);
    EXPECT_FALSE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, AClickInAListStyleOpensTheList)
{
    EditWindow w;
    w.SetItems({u"a"_qs});
    // In the style an edit starts with, a click just sets the cursor; after the change to
    // csDropDownList the same click opens the list.
    QTest::mouseClick(w.edit, Qt::LeftButton);
    EXPECT_FALSE(w.edit->GetListShowing());
    w.edit->SetStyle(csDropDownList);
    QTest::mouseClick(w.edit, Qt::LeftButton);
    EXPECT_TRUE(w.edit->GetListShowing());
}

TEST(XnsSrchItemEdit, LeavingTheEditHidesTheList)
{
    EditWindow w;
    auto* other = new QLineEdit(&w.window);   // owned by the window
    other->setGeometry(10, 36, 50, 20);
    other->show();
    w.SetItems({u"a"_qs});
    int exits = 0;
    w.edit->OnExit = [&](QObject*) { ++exits; };
    QTest::keyClick(w.edit, Qt::Key_Down);
    ASSERT_TRUE(w.edit->GetListShowing());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.edit->GetListShowing());
    // One exit in all also shows that opening the list did not count as leaving the edit.
    EXPECT_EQ(exits, 1);
}

TEST(XnsSrchItemEdit, AllEditsShareOneListWindow)
{
    // The shared window exists while at least one edit does, so this check also needs the earlier
    // tests to have destroyed theirs.
    EXPECT_EQ(XnsSrchItemEdit::GetRefForm(), nullptr);
    {
        auto first = std::make_unique<XnsSrchItemEdit>();
        QWidget* shared = XnsSrchItemEdit::GetRefForm();
        ASSERT_NE(shared, nullptr);
        EXPECT_TRUE(shared->windowFlags().testFlag(Qt::FramelessWindowHint));
        // These window settings let the list appear while the edit keeps the focus, so the user
        // can go on typing with the list open.
        EXPECT_TRUE(shared->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        EXPECT_EQ(shared->windowType(), Qt::Tool);
        EXPECT_TRUE(shared->testAttribute(Qt::WA_ShowWithoutActivating));
        auto second = std::make_unique<XnsSrchItemEdit>();
        EXPECT_EQ(XnsSrchItemEdit::GetRefForm(), shared);
        // The edit that caused the window to be made goes first. The window must outlive it,
        // because the second edit still uses it; it goes away with the last edit.
        first.reset();
        EXPECT_EQ(XnsSrchItemEdit::GetRefForm(), shared);
    }
    EXPECT_EQ(XnsSrchItemEdit::GetRefForm(), nullptr);
}

TEST(XnsSrchItemEdit, AddItemSkipsTextsItHolds)
{
    XnsSrchItemEdit edit;
    edit.AddItem(u"a"_qs);
    edit.AddItem(u"b"_qs);
    // The repeated text is ignored without an error, so the count stays at 2.
    edit.AddItem(u"a"_qs);
    EXPECT_EQ(edit.Items().Count(), 2);
}

TEST(XnsSrchItemEdit, MouseAndKeyEventsReachTheForm)
{
    EditWindow w;
    std::vector<QString> seen;
    w.edit->OnMouseDown = [&](QObject*, TMouseButton button, TShiftState, int, int) {
        seen.push_back(button == mbLeft ? u"down"_qs : u"other down"_qs);
    };
    w.edit->OnClick = [&](QObject*) { seen.push_back(u"click"_qs); };
    w.edit->OnMouseUp = [&](QObject*, TMouseButton button, TShiftState, int x, int y) {
        seen.push_back(u"up %1 %2,%3"_qs.arg(button == mbLeft ? u"left"_qs : u"other"_qs).arg(x).arg(y));
    };
    w.edit->OnDblClick = [&](QObject*) { seen.push_back(u"double"_qs); };
    w.edit->OnMouseMove = [&](QObject*, TShiftState, int x, int y) {
        seen.push_back(u"move %1,%2"_qs.arg(x).arg(y));
    };
    w.edit->OnKeyUp = [&](QObject*, Word& key, TShiftState) {
        seen.push_back(u"key up %1"_qs.arg(key));
    };

    // The click is reported between press and release events, as in VCL controls, so OnClick runs
    // before OnMouseUp. The position is relative to the edit.
    QTest::mouseClick(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(seen, (std::vector<QString>{u"down"_qs, u"click"_qs, u"up left 5,6"_qs}));

    seen.clear();
    QTest::mouseMove(w.edit, QPoint(7, 8));
    EXPECT_EQ(seen, (std::vector<QString>{u"move 7,8"_qs}));

    // A double click: one click for the first press, then the double click.
    seen.clear();
    QTest::mousePress(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::mouseRelease(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    QTest::mouseDClick(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), u"click"_qs), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), u"double"_qs), 1);

    // A press dragged out of the edit and released there is no click.
    seen.clear();
    QTest::mousePress(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // y = 100 lies well below an edit that is 24 pixels high, so the release reaches the edit but
    // counts as outside it.
    QTest::mouseRelease(w.edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, 100));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), u"click"_qs), 0);

    seen.clear();
    QTest::keyClick(w.edit, Qt::Key_A);
    // 65 is the key code of A. The single entry shows that pressing and releasing a key sets off
    // none of the mouse handlers.
    EXPECT_EQ(seen, (std::vector<QString>{u"key up 65"_qs}));
}

TEST(XnsSrchItemEdit, APressOutsideTheListClosesItAndReachesWhatItWasAimedAt)
{
    EditWindow w;
    auto* label = new QLabel(u"単価"_qs, &w.window);   // owned by the window
    label->setGeometry(10, 38, 60, 18);
    auto* price = new QLineEdit(&w.window);
    price->setGeometry(80, 38, 80, 18);
    label->show();
    price->show();
    w.SetItems({u"abc"_qs, u"ab"_qs});
    w.edit->OnChange = [](QObject*) {};
    // Brings each part to the same start: focus back in the edit, text emptied, then one typed
    // letter that matches both items. The focus comes first because an earlier press may have
    // moved it to another field.
    const auto open = [&] {
        w.edit->setFocus();
        w.edit->SetText(QString());
        QTest::keyClicks(w.edit, u"a"_qs);
        ASSERT_TRUE(w.edit->GetListShowing());
    };

    // A press on what takes no focus closes the list and leaves the focus in the edit.
    open();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(w.edit->GetListShowing());
    EXPECT_TRUE(w.edit->hasFocus());

    // A press on another field closes it, and the typing goes into that field.
    open();
    // Kept so that the end of this part can show that none of the digits went into the edit.
    const QString name = w.edit->text();
    QTest::mouseClick(price, Qt::LeftButton);
    EXPECT_FALSE(w.edit->GetListShowing());
    EXPECT_TRUE(price->hasFocus());
    // The keys go to whichever widget has the focus, not to price directly, so the test follows
    // the path real typing would take.
    QTest::keyClicks(QApplication::focusWidget(), u"380"_qs);
    EXPECT_EQ(price->text(), u"380"_qs);
    EXPECT_EQ(w.edit->text(), name);

    // Presses on the edit itself and on the list are the list's own.
    open();
    // The edit is outside the list window too, yet a press on it must not count as a press
    // elsewhere, or the list would close while the user moves the cursor.
    QTest::mouseClick(w.edit, Qt::LeftButton);
    EXPECT_TRUE(w.edit->GetListShowing());
}
