/*
 * Fits Qt's widgets to VCL's rules on text limits, selection, alignment and the moment an event is
 * raised. Qt signals, wired mostly in the constructors, lead to virtual methods such as Change,
 * Edited, Select and Click, so a subclass can step in before the handler runs. The flags edited_,
 * programWrite_ and programChange_ tell the person's input from the program's writes. In TEdit and
 * TMemo each change runs in a fixed order: compare with seen_, store the new text, Change, then
 * Edited.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Forms.h"

#include <QMimeData>
#include <QScopedValueRollback>

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Qt's edits take at most this many units; VCL's 0 means no limit.
constexpr int kQtLimit = 32767;

Qt::Alignment QtAlignmentOf(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

// Tests single bits because the setters also store AlignVCenter; comparing the whole value would
// never match. Anything neither right nor centred counts as left.
TAlignment AlignmentOf(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return taRightJustify;
    if (alignment & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TEdit

TEdit::TEdit(QWidget* parent) : TWinControl<QLineEdit>(parent)
{
    setMaxLength(kQtLimit);
    // Qt tells the person's edits by textEdited, just before textChanged; the change is
    // reported first, then the edit, so that a handler of the edit sees what OnChange did.
    // A key that puts back the same text (a digit typed over itself) is no edit.
    vcl::ConnectHandler(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    vcl::ConnectHandler(this, &QLineEdit::textChanged, this, [this] {
        // Both members are settled before Change runs: a handler of OnChange that writes the text
        // comes back in here, and must find edited_ already cleared and seen_ current, or its own
        // write would pass for the person's edit.
        const bool edited = std::exchange(edited_, false) && text() != seen_;
        seen_ = text();
        Change();
        if (edited)
            Edited();
    });
}

void TEdit::SetText(const UnicodeString& text)
{
    const int limit = maxLength_ == 0 ? kQtLimit : std::min(maxLength_, kQtLimit);
    // Qt cuts a text to its limit, so the limit is raised before the text goes in. With MaxLength
    // 5, a text of 8 units sets Qt's limit to 8, one of 3 units leaves it at 5. The ceiling of
    // kQtLimit holds in either case.
    setMaxLength(std::min<int>(kQtLimit, std::max<int>(limit, static_cast<int>(text.size()))));
    vcl::ChangeThroughQt([&] { setText(text); });
}

void TEdit::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    const int limit = maxLength_ == 0 ? kQtLimit : std::min(maxLength_, kQtLimit);
    // Qt cuts the text to a smaller limit; VCL keeps what is there and only stops typing.
    setMaxLength(std::max<int>(limit, static_cast<int>(text().size())));
}

void TEdit::SetImeMode(TImeMode mode)
{
    imeMode_ = mode;
    // Only imDisable changes what Qt does here; the other modes are just remembered for ImeMode.
    setAttribute(Qt::WA_InputMethodEnabled, mode != imDisable);
}

TAlignment TEdit::Alignment() const { return AlignmentOf(alignment()); }

void TEdit::SetAlignment(TAlignment alignment) { setAlignment(QtAlignmentOf(alignment) | Qt::AlignVCenter); }

// With a selection the caret may stand at either end of it, so the start is asked for instead of
// the caret.
int TEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TEdit::SetSelStart(int position)
{
    deselect();
    setCursorPosition(position);
}

int TEdit::SelLength() const { return hasSelectedText() ? static_cast<int>(selectionLength()) : 0; }

void TEdit::SetSelLength(int length)
{
    // Read first, since both branches change the selection. With units 1 to 4 selected, a length
    // of 2 starts again from 1; a length of 0 or less leaves the caret at 1 with nothing selected.
    const int start = SelStart();
    if (length <= 0)
        SetSelStart(start);
    else
        setSelection(start, length);
}

void TEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TEdit::Edited()
{
    if (OnEdited)
        OnEdited(this);
}

// ---------------------------------------------------------------------------------------------
// TMemo

TMemo::TMemo(QWidget* parent) : TWinControl<QPlainTextEdit>(parent)
{
    setTabChangesFocus(true);
    // Every write of the text but SetText's comes from the person: keys, the input method,
    // paste and drop (insertFromMimeData), cut, undo and redo.
    // Qt reports a change of format alone too; that is no edit.
    vcl::ConnectHandler(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = toPlainText();
        const bool edited = !programWrite_ && now != seen_;
        seen_ = now;
        Change();
        if (edited)
            Edited();
    });
}

// Qt joins lines with a bare LF. "a", break, "b" comes out as 4 units, the same count that Room
// uses.
UnicodeString TMemo::Text() const
{
    return toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n"));
}

void TMemo::SetText(const UnicodeString& text)
{
    QString plain = text;
    // CR LF has to go first: if lone CRs were replaced before it, each CR LF would become two line
    // breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
    // Writing the same text raises no OnChange, and keeps the caret and the undo history, which
    // setPlainText would reset.
    if (plain == toPlainText())
        return;
    // Set before the write, because textChanged arrives during it and reads the flag. The rollback
    // puts back the earlier value, so a SetText called from an OnChange handler does not clear the
    // flag for the outer one.
    QScopedValueRollback writing(programWrite_, true);
    vcl::ChangeThroughQt([&] { setPlainText(plain); });
}

QStringList TMemo::Lines() const
{
    const QString plain = toPlainText();
    // Splitting an empty text would give one empty line, so it is answered with no lines. A text
    // ending in a break does have an empty last line.
    return plain.isEmpty() ? QStringList() : plain.split(QChar(u'\n'));
}

// Each line break is one character in Qt and is counted once more to make two. With MaxLength 10,
// "ab", break, "cd" takes 6 units and leaves 4; if "cd" is selected, 6 are free. The result is
// negative when SetText wrote more than MaxLength, so callers must allow for that.
int TMemo::Room() const
{
    if (maxLength_ <= 0)
        return INT_MAX;
    const auto units = [](const QString& s) { return static_cast<int>(s.size() + s.count(QChar(u'\n'))); };
    QString selected = textCursor().selectedText();
    // selectedText marks line breaks with U+2029, which units would otherwise count once.
    selected.replace(QChar::ParagraphSeparator, QChar(u'\n'));
    return maxLength_ - (units(toPlainText()) - units(selected));
}

void TMemo::NativeKeyPress(QKeyEvent& event)
{
    const QString typed = event.text();
    // Only keys that add text are held back; Backspace, arrows and the like still work in a full
    // memo. Return is named by key because its text is a control character, not a printable one.
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || event.key() == Qt::Key_Return
                                              || event.key() == Qt::Key_Enter);
    // With 1 unit free a letter still goes in, but Return, which needs 2, is dropped.
    const int needed = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ? 2 : static_cast<int>(typed.size());
    if (inserts && Room() < needed)
        return;
    QPlainTextEdit::keyPressEvent(&event);
}

void TMemo::NativeInputMethod(QInputMethodEvent& event)
{
    const int room = Room();
    if (event.commitString().size() > room) {
        // A commit that is too long is cut, not refused: with 2 units free, 5 committed characters
        // become the first 2. The event is delivered even when nothing is left of it, so that Qt
        // still updates the composition text. The preedit text itself is not limited.
        QInputMethodEvent cut(event.preeditString(), event.attributes());
        cut.setCommitString(event.commitString().left(std::max(0, room)), event.replacementStart(),
                            event.replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(&event);
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int room = Room();
    QString kept;
    // Keeps the longest beginning that fits and stops at the first character that does not. With 3
    // units free, "a", break, "b" keeps "a" and the break (1 + 2) and loses "b".
    for (const QChar c : text) {
        const int units = c == QChar(u'\n') ? 2 : 1;
        if (units > room)
            break;
        room -= units;
        kept += c;
    }
    insertPlainText(kept);
}

void TMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

void TMemo::Edited()
{
    if (OnEdited)
        OnEdited(this);
}

// ---------------------------------------------------------------------------------------------
// TComboBox

TComboBox::TComboBox(QWidget* parent) : TWinControl<QComboBox>(parent)
{
    // Enter never adds the typed text to the list: the items are the program's to set.
    setInsertPolicy(QComboBox::NoInsert);
    SetStyle(csDropDown);
    // Qt sends activated only for the person's pick, also when the item picked is the current one.
    // OnSelect comes before OnChange.
    vcl::ConnectHandler(this, &QComboBox::activated, this, [this] {
        Select();
        Change();
    });
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    const bool editable = style == csDropDown || style == csSimple;
    setEditable(editable);
    if (!editable)
        return;
    // Turning editable on can create a new line edit that knows nothing of the limit, so it is
    // applied again.
    SetMaxLength(maxLength_);
    // Setting an editable style twice keeps the same line edit; connecting again would raise
    // Change twice for each key.
    if (lineEdit() == watchedEdit_)
        return;
    watchedEdit_ = lineEdit();
    vcl::ConnectHandler(watchedEdit_, &QLineEdit::textEdited, this, [this] {
        if (!programChange_)
            Change();
    });
}

void TComboBox::SetText(const UnicodeString& text)
{
    const QScopedValueRollback programChange(programChange_, true);
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TComboBox::SetItemIndex(int index)
{
    const QScopedValueRollback programChange(programChange_, true);
    setCurrentIndex(index);
}

void TComboBox::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
    if (lineEdit())
        lineEdit()->setMaxLength(maxLength_ == 0 ? kQtLimit : std::min(maxLength_, kQtLimit));
}

int TComboBox::AddItem(const UnicodeString& text)
{
    addItem(text);
    return count() - 1;
}

void TComboBox::SetItems(const TStringList& items)
{
    // Clearing and refilling the list also changes an editable box's text, so what was typed is
    // saved here and put back at the end.
    const UnicodeString kept = currentText();
    clear();
    for (int i = 0; i < items.Count(); ++i)
        addItem(items.Strings(i));
    if (isEditable())
        setEditText(kept);
}

int TComboBox::IndexOf(const UnicodeString& text) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
}

// ---------------------------------------------------------------------------------------------
// TCheckBox, TRadioButton

TCheckBox::TCheckBox(QWidget* parent) : TWinControl<QCheckBox>(parent)
{
    InitColor(clBtnFace);
    vcl::ConnectHandler(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

TCheckBoxState TCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState state)
{
    if (state == State())
        return;
    // Qt's clicked signal stays silent for changes made by code, so Click is called here by hand
    // and runs once. An unchanged state returned above raises nothing.
    setCheckState(state == cbChecked ? Qt::Checked : state == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    Click();
}

TRadioButton::TRadioButton(QWidget* parent) : TWinControl<QRadioButton>(parent)
{
    InitColor(clBtnFace);
    vcl::ConnectHandler(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TRadioButton::SetChecked(bool checked)
{
    if (checked == isChecked())
        return;
    setChecked(checked);
    // Unchecking raises no click, only checking does.
    if (checked)
        Click();
}

// ---------------------------------------------------------------------------------------------
// TLabel

TLabel::TLabel(QWidget* parent) : TWinControl<QLabel>(parent)
{
    InitColor(clBtnFace);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const UnicodeString& caption)
{
    setText(caption);
    FitCaption();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    FitCaption();
}

TAlignment TLabel::Alignment() const { return AlignmentOf(alignment()); }

void TLabel::SetAlignment(TAlignment alignment) { setAlignment(QtAlignmentOf(alignment) | Qt::AlignVCenter); }

void TLabel::changeEvent(QEvent* event)
{
    TWinControl<QLabel>::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitCaption();
}

// Runs after each change of caption, font or AutoSize. A wrapping label keeps the size it was
// given.
void TLabel::FitCaption()
{
    if (autoSize_ && !wordWrap())
        resize(sizeHint());
}

// ---------------------------------------------------------------------------------------------
// TButton

TButton::TButton(QWidget* parent) : TWinControl<QPushButton>(parent)
{
    InitColor(clBtnFace);
    // In a dialog Qt would otherwise let a focused button take over Return from the default one.
    setAutoDefault(false);
    vcl::ConnectHandler(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TButton::Click()
{
    // As VCL: the button's modal result goes to the form first, then the handler runs.
    if (ModalResult != mrNone)
        if (TForm* form = GetParentForm(this))
            form->SetModalResult(ModalResult);
    // Runs for a button outside a form too; only the modal result is skipped then.
    TWinControl<QPushButton>::Click();
}
