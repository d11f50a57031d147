#pragma once
// XnsSrchItemEdit: a one-line edit with a drop-down list of candidates. Typing (when the form
// listens to OnChange), Down, the drop button or a click in a list style shows the entries of
// Items that match the typed text under the edit; a choice goes into the edit through a chain
// of events that lets the form rewrite the text or take the entry's object.
//
// All edits share one list window: a frameless tool window that shows without taking the
// focus, serving the edit that opened it last.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/VirtualKeys.h"

#include <QLineEdit>

#include <functional>

class QListWidget;
class QMenu;
class QToolButton;
class XnsSrchRefForm;

using TExtractItemEvent = vcl::Handler<void(QObject* Sender, const UnicodeString& EditText,
                                             const UnicodeString& CheckText, bool& Extract)>;
using TSetEditTextFromListEvent = vcl::Handler<void(QObject* Sender, UnicodeString& SettingText)>;
using TSetEditObjectFromListEvent = vcl::Handler<void(QObject* Sender, UnicodeString& SettingText,
                                                       void* Object)>;

class XnsSrchItemEdit : public TWinControl<QLineEdit> {
    Q_OBJECT
public:
    explicit XnsSrchItemEdit(QWidget* parent = nullptr);
    ~XnsSrchItemEdit() override;

    const TStringList& Items() const { return items_; }
    TStringList& Items() { return items_; }
    virtual void SetItems(const TStringList& items) { items_.Assign(items); }
    const TFont& ListFont() const { return listFont_; }
    virtual void SetListFont(const TFont& font) { listFont_ = font; }
    virtual void SetText(const UnicodeString& text);
    virtual UnicodeString GetText() const { return text(); }
    virtual bool GetListShowing() const;
    virtual void SetRefPopup(QMenu* menu) { refPopup_ = menu; }
    QMenu* RefPopup() const { return refPopup_; }
    int GetItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);
    UnicodeString Selection() const;
    bool ButtonDisp() const { return buttonDisp_; }
    void SetButtonDisp(bool display);
    bool ButtonUse() const { return buttonUse_; }
    void SetButtonUse(bool use);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style) { style_ = style; }

    bool Sorted = false;
    bool Extract = true;
    int MaxDispItems = 20;
    TColor ListColor = clWindow;
    bool ShowList = true;

    TExtractItemEvent OnExtractItem;
    TSetEditTextFromListEvent OnSetEditTextFromList;
    TSetEditObjectFromListEvent OnSetEditObjectFromList;
    TSetEditObjectFromListEvent OnAfterEditTextFromList;
    TNotifyEvent OnChange;

    void DispRefList();
    void HideRefList();
    void SetListToEdit();
    void AddItem(const UnicodeString& text);
    // Pastes the clipboard text up to its first line feed over the selection.
    void WMPaste();

    QToolButton* DropButton() const { return button_; }
    static QWidget* GetRefForm();
    static QListWidget* GetRefList();

protected:
    // Escape while the list shows closes the list alone: it reaches no cancel button of the
    // window, which would close the window with what was typed.
    bool WantsDialogKey(Word key) const override { return key == VK_ESCAPE && GetListShowing(); }
    virtual void Change();
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoExit() override;
    // Ctrl+V pastes the first line only.
    void NativeKeyPress(QKeyEvent& event) override;

    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class XnsSrchRefForm;

    void ButtonMouseDown();
    void SetButtonRect();
    void SetEditRect();
    void AppDeActive() { HideRefList(); }
    void ListMouseMove(int y);
    void ListMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void ListKeyPress(char16_t key);
    bool ListKeyDown(Word key);   // true when the key was swallowed

    TStringList items_;
    TFont listFont_;
    QMenu* refPopup_ = nullptr;
    QToolButton* button_ = nullptr;   // owned by the edit
    int itemIndex_ = -1;
    bool buttonDisp_ = false;
    bool buttonUse_ = false;
    bool reactToChange_ = true;
    TComboBoxStyle style_ = csDropDown;
};
