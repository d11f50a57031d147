#pragma once
// VCL's standard controls, each thin over its Qt widget, with VCL's events (Controls.h):
// TEdit, TMemo, TComboBox, TCheckBox, TRadioButton, TLabel, TButton, TGroupBox.
#include "platform/vcl/Controls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// The style of a combo box; every style but csDropDown and csSimple is a list to pick from.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// A one-line edit. OnChange follows every change of the text, the program's too; OnEdited
// follows it when the person's input made the change (typing, deleting, paste, cut, drop, undo,
// redo, the input method), never SetText, Clear or another write of the program's.
class TEdit : public TWinControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    UnicodeString Text() const { return text(); }
    // The text as given: one longer than MaxLength is kept whole, as VCL keeps it.
    void SetText(const UnicodeString& text);
    // In UTF-16 units, as VCL counts them; 0 is no limit. It stops typing and pasting.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // A character other than 0 hides what is typed.
    void SetPasswordChar(char16_t character) { setEchoMode(character ? Password : Normal); }
    TImeMode ImeMode() const { return imeMode_; }
    // imDisable keeps the input method off in this edit.
    void SetImeMode(TImeMode mode);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);

    int SelStart() const;
    void SetSelStart(int position);   // moves the caret, selecting nothing
    int SelLength() const;
    void SetSelLength(int length);    // selects from SelStart
    void SelectAll() { selectAll(); }
    void Clear() { SetText({}); }

    TNotifyEvent OnChange;
    TNotifyEvent OnEdited;

protected:
    virtual void Change();
    virtual void Edited();

private:
    int maxLength_ = 0;
    TImeMode imeMode_ = imDontCare;
    bool edited_ = false;   // the change under way is the person's
    QString seen_;          // the text when the last change was reported
};

// A multi-line edit. Its text joins lines with CR LF, and MaxLength counts a line break as
// two units, as VCL's memo does. OnEdited follows OnChange when the person's input made the
// change, never SetText or Clear.
class TMemo : public TWinControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    UnicodeString Text() const;
    void SetText(const UnicodeString& text);
    QStringList Lines() const;
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    bool WantReturns = true;
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool want) { setTabChangesFocus(!want); }
    void Clear() { SetText({}); }

    TNotifyEvent OnChange;
    TNotifyEvent OnEdited;

protected:
    bool WantsDialogKey(Word) const override { return WantReturns; }
    void NativeKeyPress(QKeyEvent& event) override;
    void NativeInputMethod(QInputMethodEvent& event) override;
    void insertFromMimeData(const QMimeData* source) override;
    virtual void Change();
    virtual void Edited();

private:
    // The units still free under MaxLength when the selection is replaced.
    int Room() const;

    int maxLength_ = 0;
    bool programWrite_ = false;   // SetText is writing the text
    QString seen_;                // the text when the last change was reported
};

// A combo box. OnChange follows the person's typing and picking, not the program's changes,
// as in VCL; OnSelect follows a pick from the list.
class TComboBox : public TWinControl<QComboBox> {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    UnicodeString Text() const { return currentText(); }
    void SetText(const UnicodeString& text);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }

    // The list's items.
    int ItemCount() const { return count(); }
    UnicodeString Item(int index) const { return itemText(index); }
    int AddItem(const UnicodeString& text);
    void SetItems(const TStringList& items);
    void ClearItems() { clear(); }
    int IndexOf(const UnicodeString& text) const;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    virtual void Change();
    virtual void Select();

private:
    TComboBoxStyle style_ = csDropDown;
    int maxLength_ = 0;
    bool programChange_ = false;
    QLineEdit* watchedEdit_ = nullptr;
};

// A check box. Setting Checked from the program raises OnClick as a click does, as in VCL.
class TCheckBox : public TWinControl<QCheckBox> {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);

    UnicodeString Caption() const { return text(); }
    void SetCaption(const UnicodeString& caption) { setText(caption); }
    bool Checked() const { return checkState() == Qt::Checked; }
    void SetChecked(bool checked) { SetState(checked ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState state);
    bool AllowGrayed() const { return isTristate(); }
    void SetAllowGrayed(bool allow) { setTristate(allow); }
};

// A radio button; the buttons of one parent exclude each other. Checking one from the
// program raises its OnClick, as in VCL.
class TRadioButton : public TWinControl<QRadioButton> {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr);

    UnicodeString Caption() const { return text(); }
    void SetCaption(const UnicodeString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
};

// A text on the form. With AutoSize (the default) it takes the size of its caption.
class TLabel : public TWinControl<QLabel> {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    UnicodeString Caption() const { return text(); }
    void SetCaption(const UnicodeString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool wrap) { setWordWrap(wrap); }
    // A transparent label shows its parent through; an opaque one fills with Color.
    void SetTransparent(bool transparent) { setAutoFillBackground(!transparent); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitCaption();

    bool autoSize_ = true;
};

// A push button. Default takes Return, Cancel takes Escape; a ModalResult other than mrNone
// closes the form with it when clicked. A disabled button never clicks.
class TButton : public TWinControl<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    UnicodeString Caption() const { return text(); }
    void SetCaption(const UnicodeString& caption) { setText(caption); }
    bool Default() const { return isDefault(); }
    void SetDefault(bool value) { setDefault(value); }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    int ModalResult = 0;

protected:
    void Click() override;

private:
    bool cancel_ = false;
};

// A framed group of controls with a caption.
class TGroupBox : public TWinControl<QGroupBox> {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr) : TWinControl<QGroupBox>(parent) { InitColor(clBtnFace); }

    UnicodeString Caption() const { return title(); }
    void SetCaption(const UnicodeString& caption) { setTitle(caption); }
};
