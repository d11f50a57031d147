#pragma once
// TBorderEdit: a field that paints its text itself, optionally one character per box and
// right-aligned like the digit boxes of a printed money field, and lays a plain edit over
// itself only while it has the focus. The document editor's subtotal, tax and total fields.
//
// Two states: shown (the control paints its text, the inner edit hidden) and editing (the
// inner edit visible and focused, the control painting only its frame). The focus moves it
// to editing; the focus leaving the inner edit brings it back, keeping the typed text.
#include "controls/ControlTypes.h"
#include "controls/MouseEventControl.h"

#include <functional>

class QLineEdit;

using TDispStrEvent = vcl::Handler<void(QObject* Sender, UnicodeString& SettingText)>;

class TBorderEdit : public MouseEventControl<> {
public:
    explicit TBorderEdit(QWidget* parent = nullptr);
    ~TBorderEdit() override;

    // The inner edit's text while it is visible, else the held text.
    UnicodeString GetText() const;
    void SetText(const UnicodeString& text);
    bool CanUndo() const;
    int SelLength() const;
    QLineEdit* Edit() const { return edit_; }
    bool Editing() const;

    bool BorderDraw() const { return borderDraw_; }
    void SetBorderDraw(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool ColSeparateDraw() const { return colSeparateDraw_; }
    void SetColSeparateDraw(bool value);
    int ColSeparateNum() const { return colSeparateNum_; }
    void SetColSeparateNum(int value);
    const TStylePen& ColPen() const { return colPen_; }
    void SetColPen(const TStylePen& value);
    const TStylePen& Pen() const { return pen_; }
    void SetPen(const TStylePen& value);
    const TStylePen& NoCaptionPen() const { return noCaptionPen_; }
    void SetNoCaptionPen(const TStylePen& value);
    const TFont& NoCaptionFont() const { return noCaptionFont_; }
    void SetNoCaptionFont(const TFont& value);
    const UnicodeString& NoCaption() const { return noCaption_; }
    void SetNoCaption(const UnicodeString& value);
    bool NoCaptionDraw() const { return noCaptionDraw_; }
    void SetNoCaptionDraw(bool value);
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);

    // The held text after OnDispStr, when assigned, has rewritten it.
    UnicodeString GetDispStr() const;

    TDispStrEvent OnDispStr;
    TNotifyEvent OnChange;      // the inner edit's
    TKeyEvent OnKeyDown;        // the inner edit's: Sender is the inner edit
    TKeyPressEvent OnKeyPress;  // the inner edit's: Key 0 drops the character
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void Click() override;
    virtual void DoEnter();
    virtual void DoExit();

    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh() { update(); }
    void SetAndRefresh(auto& field, const auto& value);
    void PaintText(QPainter& painter, const UnicodeString& text, int b);
    void PaintBoxes(QPainter& painter, const UnicodeString& text);
    bool InnerKeyPress(QKeyEvent& event);   // true when the key was swallowed

    QLineEdit* edit_ = nullptr;   // owned by the control
    UnicodeString text_;
    bool borderDraw_ = false;
    TAlignment alignment_ = taLeftJustify;
    bool colSeparateDraw_ = false;
    int colSeparateNum_ = 7;
    TStylePen colPen_;
    TStylePen pen_;
    TStylePen noCaptionPen_;
    TFont noCaptionFont_;
    UnicodeString noCaption_;
    bool noCaptionDraw_ = false;
    TColor borderColor_ = clBlack;
    TColor color_ = clBtnFace;
    TFont font_;
    bool tabStop_ = true;
    bool rememberedTabStop_ = true;
    bool reportChange_ = true;
};
