/*
 * Runs a line edit with a drop-down list of its entries, shown in the form that
 * XnsSrchRefForm::Shared() returns. Typing, the Down key, the button or, in the list styles, a
 * left click leads to DispRefList, which makes this edit the form's Owner, fills the list and
 * opens it. Mouse and key events then move the list's selection, and SetListToEdit writes the
 * selected row into the edit; SetItemIndex does the same for an index given by the program. While
 * they write, OnChange is detached and reactToChange_ is false, so the new text neither reopens
 * the list nor counts as typing.
 */
#include "controls/XnsSrchItemEdit.h"

#include "controls/XnsSrchRefForm.h"
#include "platform/vcl/EventBoundary.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kButtonWidth = 18;
const QString kHeightSample = QStringLiteral("亜");

// The pointer travels as an integer in the item's UserRole data, put there by DispRefList; the
// list does not own the object.
void* ObjectOf(const QListWidgetItem* item)
{
    return reinterpret_cast<void*>(item->data(Qt::UserRole).value<quintptr>());
}

// The list box's selected index; -1 selects nothing.
void SetListIndex(QListWidget& list, int index)
{
    if (index < 0 || index >= list.count()) {
        list.clearSelection();
        list.setCurrentItem(nullptr);
        return;
    }
    list.setCurrentRow(index);
    list.item(index)->setSelected(true);
}

// An item can stay current after its selection is cleared, so both are checked before a row counts
// as chosen.
int ListIndex(const QListWidget& list)
{
    const QListWidgetItem* current = list.currentItem();
    return current && current->isSelected() ? list.row(current) : -1;
}

bool IsListStyle(TComboBoxStyle style)
{
    return style == csDropDownList || style == csOwnerDrawFixed || style == csOwnerDrawVariable;
}

} // namespace

XnsSrchItemEdit::XnsSrchItemEdit(QWidget* parent) : TWinControl<QLineEdit>(parent)
{
    XnsSrchRefForm::CreateRefForm();
    listFont_.Qt = font();

    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("▼"));
    QFont small = button_->font();
    small.setPointSize(6);
    button_->setFont(small);
    button_->setCursor(Qt::ArrowCursor);
    // The button must not take the focus: DispRefList needs it on the edit, and leaving the edit
    // hides the list.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setGeometry(width() - kButtonWidth - 4, 0, kButtonWidth, std::max(1, height() - 4));
    button_->hide();
    vcl::ConnectHandler(button_, &QToolButton::pressed, this, [this] { ButtonMouseDown(); });

    setMouseTracking(true);   // moves are reported with or without a button held
    vcl::ConnectHandler(this, &QLineEdit::textChanged, this, [this] { Change(); });
    vcl::ConnectHandler(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            AppDeActive();
    });
}

XnsSrchItemEdit::~XnsSrchItemEdit()
{
    // The form must not keep a pointer to a destroyed edit, so an edit that is the Owner closes
    // the list and clears Owner before it gives up the form.
    if (XnsSrchRefForm* form = XnsSrchRefForm::Shared(); form && form->Owner == this) {
        HideRefList();
        form->Owner = nullptr;
    }
    XnsSrchRefForm::DeleteRefForm();
}

QWidget* XnsSrchItemEdit::GetRefForm() { return XnsSrchRefForm::Shared(); }

QListWidget* XnsSrchItemEdit::GetRefList()
{
    XnsSrchRefForm* form = XnsSrchRefForm::Shared();
    return form ? form->List() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The list

void XnsSrchItemEdit::DispRefList()
{
    XnsSrchRefForm* form = XnsSrchRefForm::Shared();
    // Without the focus no list opens, and reactToChange_ is false while SetText runs, so a text
    // set by the program opens none either.
    if (!form || !hasFocus() || !ShowList || !reactToChange_ || !isVisible())
        return;
    form->Owner = this;
    QListWidget& list = *form->List();

    const QPoint origin = mapToGlobal(QPoint(-2, height()));
    form->move(origin);
    form->resize(width(), form->height());
    // Sorting stays off during the filling, so entries go in by their order in items_; sortItems
    // below sorts them once if Sorted is set.
    list.setSortingEnabled(false);
    list.clear();

    const auto addEntry = [&list](const UnicodeString& text, void* object) {
        auto* item = new QListWidgetItem(text, &list);   // owned by the list
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    };
    // OnExtractItem decides alone when it is set, starting from a match; otherwise the entry must
    // begin with the typed text, case included: "ab" keeps "abc" but not "Abc". An empty edit
    // keeps every entry.
    if (Extract && items_.Count() > 0) {
        const UnicodeString typed = GetText();
        for (int index = 0; index < items_.Count(); ++index) {
            const UnicodeString& entry = items_.Strings(index);
            bool matches = true;
            if (OnExtractItem)
                OnExtractItem(this, typed, entry, matches);
            else
                matches = entry.startsWith(typed, Qt::CaseSensitive);
            if (matches)
                addEntry(entry, items_.Objects(index));
        }
    } else if (!Extract) {
        for (int index = 0; index < items_.Count(); ++index)
            addEntry(items_.Strings(index), items_.Objects(index));
    }

    if (list.count() == 0) {
        HideRefList();
        return;
    }

    if (Sorted)
        list.sortItems();
    QPalette colours = list.palette();
    colours.setColor(QPalette::Base, vcl::ResolveColor(ListColor));
    list.setPalette(colours);
    list.setFont(listFont_.Qt);

    const QFontMetrics metrics(listFont_.Qt, &list);
    int widest = 0;
    for (int row = 0; row < list.count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(list.item(row)->text()));
    int windowWidth = width();
    // The window is at least as wide as the edit: with an edit of 100 and a widest text of 90, 90
    // + 22 = 112 is used.
    if (widest + 22 > windowWidth)
        windowWidth = widest + 22;

    const int rowHeight = metrics.height();
    // At most MaxDispItems rows show at once: 20 entries with a limit of 8 and rows of 15 pixels
    // give 15 * 8 + 2 = 122.
    const int rows = std::min(list.count(), MaxDispItems);
    const int windowHeight = rowHeight * rows + 2;
    int top = origin.y();
    const QScreen* desktop = screen() ? screen() : QGuiApplication::primaryScreen();
    // origin.y() is the edit's lower edge. For an edit 24 high ending at 1050, a list of 122 would
    // reach 1172 on a screen of 1080, so top becomes 1050 - 4 - 24 - 122 = 900 and the list ends 4
    // above the edit.
    if (desktop && top + windowHeight > desktop->geometry().height())
        top = top - 4 - height() - windowHeight;   // no room below: open above the edit
    form->setGeometry(origin.x(), top, windowWidth, windowHeight);

    // Nothing is selected at first, so Enter right after typing closes the list and keeps the
    // typed text.
    SetListIndex(list, -1);

    // The list window takes the mouse only as a window of the edit's own: one of no window is
    // blocked while a modal window shows, and the program's windows are shown modally.
    form->winId();
    if (QWindow* const handle = form->windowHandle())
        handle->setTransientParent(window()->windowHandle());
    // A list already open only gets its new contents, place and size.
    if (form->isVisible())
        return;
    form->show();
    form->raise();
    // Typing has to go on in the edit after the list window appears. Tag is set last: until then
    // HideRefList ignores the form, so a focus change while it opens cannot close it.
    setFocus();
    form->Tag = 1;
}

void XnsSrchItemEdit::HideRefList()
{
    XnsSrchRefForm* form = XnsSrchRefForm::Shared();
    if (form && form->isVisible() && form->Tag == 1) {
        form->hide();
        form->Tag = 0;
    }
}

bool XnsSrchItemEdit::GetListShowing() const
{
    const XnsSrchRefForm* form = XnsSrchRefForm::Shared();
    return form && form->isVisible() && form->Tag == 1;
}

void XnsSrchItemEdit::SetListToEdit()
{
    XnsSrchRefForm* form = XnsSrchRefForm::Shared();
    if (!form || !form->isVisible())
        return;
    // Change does nothing without OnChange, so the texts set below are not reported; the handler
    // is put back once the list is hidden.
    const TNotifyEvent change = std::exchange(OnChange, nullptr);
    QListWidget& list = *form->List();
    const int index = ListIndex(list);
    if (index < 0) {
        itemIndex_ = -1;
    } else {
        // Text and object are copied out of the item before any handler runs, so a handler that
        // refills the list cannot take them away. The object handler gets the text as the text
        // handler left it.
        UnicodeString text = list.item(index)->text();
        void* const object = ObjectOf(list.item(index));
        itemIndex_ = index;
        if (OnSetEditTextFromList)
            OnSetEditTextFromList(this, text);
        if (OnSetEditObjectFromList)
            OnSetEditObjectFromList(this, text, object);
        SetText(text);
        if (OnAfterEditTextFromList) {
            // As with a choice by index, a text the handler rewrites goes into the edit.
            UnicodeString current = GetText();
            OnAfterEditTextFromList(this, current, object);
            if (current != GetText())
                SetText(current);
        }
    }
    HideRefList();
    OnChange = change;
}

// An index outside the entries becomes -1: with 5 entries, 7 clears the edit. The handlers run for
// -1 too, with an empty text and a null object, whereas SetListToEdit calls none when no row is
// selected.
void XnsSrchItemEdit::SetItemIndex(int index)
{
    const TNotifyEvent change = std::exchange(OnChange, nullptr);
    if (index < -1 || index >= items_.Count())
        index = -1;
    UnicodeString text = index >= 0 ? items_.Strings(index) : UnicodeString();
    void* const object = index >= 0 ? items_.Objects(index) : nullptr;
    if (OnSetEditTextFromList)
        OnSetEditTextFromList(this, text);
    if (OnSetEditObjectFromList)
        OnSetEditObjectFromList(this, text, object);
    SetText(text);
    // Set after the text, so during the first two handlers itemIndex_ still holds the previous
    // choice.
    itemIndex_ = index;
    if (OnAfterEditTextFromList) {
        UnicodeString current = GetText();
        OnAfterEditTextFromList(this, current, object);
        SetText(current);
    }
    OnChange = change;
}

// Read from the list window's present rows, not from items_; empty when nothing is chosen or the
// list has no such row.
UnicodeString XnsSrchItemEdit::Selection() const
{
    const QListWidget* list = GetRefList();
    if (itemIndex_ < 0 || !list || itemIndex_ >= list->count())
        return {};
    return list->item(itemIndex_)->text();
}

void XnsSrchItemEdit::AddItem(const UnicodeString& text)
{
    if (items_.IndexOf(text) < 0)
        items_.Add(text);
}

// ---------------------------------------------------------------------------------------------
// The list window's events, for the edit that opened it

void XnsSrchItemEdit::ListMouseMove(int y)
{
    QListWidget* list = GetRefList();
    if (!list)
        return;
    const int rowHeight = QFontMetrics(listFont_.Qt, list).height();
    if (rowHeight <= 0)
        return;
    // The row under the mouse is counted from the first visible one: with row 3 on top, rows 15
    // high and y at 40, it is 3 + 40 / 15 = 5. Below the last row the selection stays as it was.
    const QModelIndex topIndex = list->indexAt(QPoint(1, 1));
    const int top = topIndex.isValid() ? topIndex.row() : 0;
    const int index = top + y / rowHeight;
    if (index < list->count())
        SetListIndex(*list, index);
}

void XnsSrchItemEdit::ListMouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbRight)
        setFocus();
    else if (button == mbLeft)
        SetListToEdit();
    // The sender is the list, not the edit, and a left press has already put its choice into the
    // edit.
    if (OnMouseDown)
        OnMouseDown(GetRefList(), button, shift, x, y);
}

void XnsSrchItemEdit::ListKeyPress(char16_t key)
{
    if (key == 27)
        HideRefList();
    else if (key == 13)
        SetListToEdit();
}

// Returns true when the key was used. Up from the first row clears the selection, and Down starts
// from none: with 3 rows it goes from -1 to 0, 1, 2 and then stays at 2.
bool XnsSrchItemEdit::ListKeyDown(Word key)
{
    QListWidget* list = GetRefList();
    if (!list)
        return false;
    const int index = ListIndex(*list);
    if (key == VK_UP) {
        SetListIndex(*list, index <= 0 ? -1 : index - 1);
        return true;
    }
    if (key == VK_DOWN) {
        SetListIndex(*list, std::min(index + 1, list->count() - 1));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Text, keys, mouse and focus

void XnsSrchItemEdit::SetText(const UnicodeString& text)
{
    // setText emits textChanged at once, so Change runs inside this call; the rollback restores
    // the flag even when a handler throws.
    const QScopedValueRollback quiet(reactToChange_, false);
    setText(text);
}

void XnsSrchItemEdit::Change()
{
    if (OnChange) {
        // The list is brought up to date before the handler runs, and only an edit with an
        // OnChange handler opens it by typing.
        DispRefList();
        OnChange(this);
    }
}

void XnsSrchItemEdit::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
    case VK_RETURN:
        // Does nothing while the list is closed. Key is left unchanged throughout, so the base
        // class handles each of these keys as well.
        SetListToEdit();
        break;
    case VK_ESCAPE:
        HideRefList();
        break;
    case VK_UP:
        if (GetListShowing())
            ListKeyDown(VK_UP);
        break;
    case VK_DOWN:
        if (GetListShowing())
            ListKeyDown(VK_DOWN);
        else
            DispRefList();
        break;
    default:
        break;
    }
    TWinControl<QLineEdit>::KeyDown(Key, Shift);
}

void XnsSrchItemEdit::NativeKeyPress(QKeyEvent& event)
{
    if (event.matches(QKeySequence::Paste))
        WMPaste();
    else
        QLineEdit::keyPressEvent(&event);
}

void XnsSrchItemEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Other buttons end here and do not reach the base class's MouseDown.
    if (Button != mbLeft)
        return;
    if (IsListStyle(style_))
        DispRefList();
    TWinControl<QLineEdit>::MouseDown(Button, Shift, X, Y);
}

void XnsSrchItemEdit::DoExit()
{
    HideRefList();
    TWinControl<QLineEdit>::DoExit();
}

void XnsSrchItemEdit::focusOutEvent(QFocusEvent* event)
{
    // Another window taking the focus closes the list without leaving the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        QLineEdit::focusOutEvent(event);
        HideRefList();
        return;
    }
    TWinControl<QLineEdit>::focusOutEvent(event);
}

void XnsSrchItemEdit::WMPaste()
{
    UnicodeString text = QGuiApplication::clipboard()->text();
    const auto feed = text.indexOf(QChar(u'\n'));
    if (feed >= 0)
        text.truncate(feed);
    // insert replaces the selected text, as an ordinary paste does: "ab\ncd" on the clipboard puts
    // in "ab".
    insert(text);
}

void XnsSrchItemEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's paste takes the first line only, as Ctrl+V does.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Qt's own paste is disconnected first; otherwise one click would paste twice.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            vcl::ConnectHandler(action, &QAction::triggered, this, [this] { WMPaste(); });
        }
    }
    menu->exec(event->globalPos());
}

// ---------------------------------------------------------------------------------------------
// The drop button

void XnsSrchItemEdit::ButtonMouseDown()
{
    // The focus comes first, because DispRefList opens nothing for an edit without it.
    setFocus();
    if (GetListShowing())
        HideRefList();
    else
        DispRefList();
}

void XnsSrchItemEdit::SetButtonDisp(bool display)
{
    buttonDisp_ = display;
    // The button shows only when both flags are set. SetEditRect has to follow, since it takes the
    // margin from the button's visibility.
    button_->setVisible(buttonDisp_ && buttonUse_);
    SetButtonRect();
    SetEditRect();
}

void XnsSrchItemEdit::SetButtonUse(bool use)
{
    buttonUse_ = use;
    button_->setVisible(buttonDisp_ && buttonUse_);
    SetEditRect();
}

void XnsSrchItemEdit::SetButtonRect()
{
    // Placed even while hidden: there is no separate loading step that would place it later.
    button_->setGeometry(width() - kButtonWidth - 4, 0, kButtonWidth, std::max(1, height() - 4));
}

void XnsSrchItemEdit::SetEditRect()
{
    // isVisibleTo also answers true while the edit itself is not yet shown, so the margin of 18 +
    // 4 = 22 that keeps text clear of the button is right from the start.
    const int right = button_->isVisibleTo(this) ? kButtonWidth + 4 : 0;
    setTextMargins(0, 0, right, 0);
    update();
}

void XnsSrchItemEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The button keeps to the right edge: in an edit 200 wide it starts at 200 - 18 - 4 = 178.
    SetButtonRect();
    SetEditRect();
}
