/*
 * Shows a text painted by the control itself and swaps in a child line edit for typing. Focus
 * arriving at the control runs DoEnter, which copies the held text into the edit and shows it;
 * focus leaving the edit is seen by the event filter and runs DoExit, which copies the text back.
 * Whether the edit is hidden is the one record of the state, and reading, writing and painting the
 * text depend on it. Keys typed in the edit pass through the filter first, so that the handlers
 * can swallow or replace them.
 */
#include "controls/BorderEdit.h"

#include "platform/vcl/EventBoundary.h"
#include "platform/vcl/NarrowText.h"
#include "platform/vcl/PropertyWriter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

namespace {

constexpr TColor clMoneyGreen = 0xC0DCC0;
// The canvas text height is taken from one full-width character.
const QString kHeightSample = QStringLiteral("亜");

int TextHeightOf(const QFont& font) { return QFontMetrics(font).boundingRect(kHeightSample).height(); }

Qt::Alignment HorizontalOf(TAlignment alignment)
{
    switch (alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft;
}

// The left edges of n boxes over the width, and the end of the last one: the remainder of
// the division widens the first boxes by one pixel each.
std::vector<int> BoxEdges(int width, int n)
{
    // n must be at least 1. Width 100 in 7 boxes gives w 14 and r 2, so the edges are 0, 15, 30,
    // 44, 58, 72, 86 and at the end 99, the last pixel column.
    const int w = width / n;
    const int r = width % n;
    std::vector<int> x(n + 1, 0);
    for (int i = 0; i < n; ++i)
        x[i + 1] = x[i] + w + (i < r ? 1 : 0);
    x[n] = width - 1;
    return x;
}

} // namespace

TBorderEdit::TBorderEdit(QWidget* parent) : MouseEventControl(parent)
{
    font_.Qt = font();
    controls::SetPlaceholderLook(noCaptionFont_, noCaptionPen_, font(), clMoneyGreen);
    setFocusPolicy(Qt::StrongFocus);

    edit_ = new QLineEdit(this);
    edit_->setFrame(false);
    edit_->setGeometry(0, 0, 1, 1);
    // Without an explicit hide the edit would appear together with the control, and Editing()
    // would then be true without any focus.
    edit_->hide();
    edit_->installEventFilter(this);
    vcl::ConnectHandler(edit_, &QLineEdit::textChanged, this, [this] {
        if (reportChange_ && OnChange)
            OnChange(edit_);
    });
}

// The edit is deleted later, by the base class destructor, so its last events must no longer be
// filtered through a control that is partly gone.
TBorderEdit::~TBorderEdit() { edit_->removeEventFilter(this); }

void TBorderEdit::SetAndRefresh(auto& field, const auto& value)
{
    vcl::StoreAndRepaint(field, value, *this, &TBorderEdit::Refresh);
}

void TBorderEdit::SetBorderDraw(bool value) { SetAndRefresh(borderDraw_, value); }
void TBorderEdit::SetAlignment(TAlignment value) { SetAndRefresh(alignment_, value); }
void TBorderEdit::SetColSeparateDraw(bool value) { SetAndRefresh(colSeparateDraw_, value); }
void TBorderEdit::SetColSeparateNum(int value) { SetAndRefresh(colSeparateNum_, value); }
void TBorderEdit::SetColPen(const TStylePen& value) { SetAndRefresh(colPen_, value); }
void TBorderEdit::SetPen(const TStylePen& value) { SetAndRefresh(pen_, value); }
void TBorderEdit::SetNoCaptionPen(const TStylePen& value) { SetAndRefresh(noCaptionPen_, value); }
void TBorderEdit::SetNoCaptionFont(const TFont& value) { SetAndRefresh(noCaptionFont_, value); }
void TBorderEdit::SetNoCaption(const UnicodeString& value) { SetAndRefresh(noCaption_, value); }
void TBorderEdit::SetNoCaptionDraw(bool value) { SetAndRefresh(noCaptionDraw_, value); }
void TBorderEdit::SetBorderColor(TColor value) { SetAndRefresh(borderColor_, value); }
void TBorderEdit::SetColor(TColor value) { SetAndRefresh(color_, value); }
// The inner edit takes font, colour and alignment only in DoEnter, so a change made while editing
// reaches it at the next entry.
void TBorderEdit::SetFont(const TFont& value) { SetAndRefresh(font_, value); }

void TBorderEdit::SetTabStop(bool value)
{
    tabStop_ = value;
    setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus);
}

// isHidden() looks at the edit's own state, so hiding the window around it does not end the
// editing.
bool TBorderEdit::Editing() const { return !edit_->isHidden(); }

UnicodeString TBorderEdit::GetText() const { return Editing() ? edit_->text() : text_; }

void TBorderEdit::SetText(const UnicodeString& text)
{
    if (Editing()) {
        vcl::ChangeThroughQt([&] { edit_->setText(text); });
        return;
    }
    text_ = text;
    Refresh();
}

bool TBorderEdit::CanUndo() const { return Editing() && edit_->isUndoAvailable(); }

int TBorderEdit::SelLength() const { return Editing() ? static_cast<int>(edit_->selectedText().size()) : 0; }

UnicodeString TBorderEdit::GetDispStr() const
{
    UnicodeString text = text_;
    if (OnDispStr)
        OnDispStr(const_cast<TBorderEdit*>(this), text);
    return text;
}

void TBorderEdit::Click()
{
    MouseEventControl::Click();
    if (!Editing())
        setFocus(Qt::MouseFocusReason);
}

void TBorderEdit::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (Editing())
        edit_->setFocus(event->reason());
    else
        DoEnter();
}

void TBorderEdit::DoEnter()
{
    // Filling the edit is no change by the user, so OnChange stays silent until this method ends.
    const QScopedValueRollback quiet(reportChange_, false);
    edit_->setFont(font_.Qt);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, vcl::ResolveColor(font_.Color));
    palette.setColor(QPalette::Base, vcl::ResolveColor(color_));
    edit_->setPalette(palette);
    if (OnEnter)
        OnEnter(this);
    // Alignment and text are read after OnEnter, so what its handler sets is what gets edited: the
    // edit is still hidden there, and SetText writes the held text.
    edit_->setAlignment(HorizontalOf(alignment_) | Qt::AlignVCenter);
    edit_->setText(text_);

    const int h = TextHeightOf(font_.Qt);
    const int b = borderDraw_ ? 1 : 0;
    // With height 24 and h 16 the edit is 18 high and starts at 3; in a control too low for it, it
    // starts at 0.
    edit_->setGeometry(b + 1, std::max(0, (height() - (h + 2)) / 2), width() - 2 * b - 1, h + 2);
    update();
    edit_->show();
    edit_->setFocus(Qt::OtherFocusReason);
    // With its tab stop left on, the control would catch Shift+Tab from the edit and hand the
    // focus straight back.
    rememberedTabStop_ = tabStop_;
    SetTabStop(false);
}

void TBorderEdit::DoExit()
{
    // The edit is hidden and its text stored before OnExit, so GetText gives the handler the new
    // text.
    edit_->hide();
    text_ = edit_->text();
    SetTabStop(rememberedTabStop_);
    update();
    if (OnExit)
        OnExit(this);
}

bool TBorderEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return MouseEventControl::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut: {
        // A switch to another window or a popup menu is no exit, as on Windows.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that goes to the control itself, as on a click beside the edit, is no exit:
        // focusInEvent returns it to the edit.
        if (Editing() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && QApplication::focusWidget() != this)
            DoExit();
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (OnDblClick) {
            OnDblClick(this);
            return true;
        }
        break;
    case QEvent::KeyPress:
        return InnerKeyPress(*static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return false;
}

bool TBorderEdit::InnerKeyPress(QKeyEvent& event)
{
    Word key = vcl::VirtualKeyOf(event);
    if (OnKeyDown && key != 0) {
        // A key whose handler threw goes no further.
        if (!OnKeyDown(edit_, key, vcl::ShiftStateOf(event)))
            key = 0;
        // A handler swallows the key by setting it to 0; OnKeyPress is then not asked either.
        if (key == 0)
            return true;
    }
    const QString typed = vcl::CharactersOf(event);
    if (!OnKeyPress || typed.isEmpty())
        return false;
    QString kept;
    for (const QChar typedChar : typed) {
        char16_t c = typedChar.unicode();
        if (!OnKeyPress(edit_, c))
            c = 0;
        if (c != 0)
            kept += QChar(c);
    }
    // A key the handler left as it was goes on to the line, Tab and Backspace included.
    if (kept == typed)
        return false;
    QString printable;
    for (const QChar c : kept)
        if (c.unicode() >= 0x20)
            printable += c;
    // Handles text the handler changed: for 'a' turned into 'A' the original key is stopped and
    // "A" inserted here. With every character dropped nothing is inserted and the key is still
    // swallowed.
    if (!printable.isEmpty())
        edit_->insert(printable);
    return true;
}

void TBorderEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int b = borderDraw_ ? 1 : 0;
    painter.fillRect(rect(), vcl::ResolveColor(color_));
    if (borderDraw_)
        controls::DrawOutline(painter, QPen(vcl::ResolveColor(borderColor_), 1), width(), height());
    if (Editing())
        return;

    const UnicodeString text = GetDispStr();
    if (colSeparateDraw_)
        PaintBoxes(painter, text);
    else
        PaintText(painter, text, b);
}

void TBorderEdit::PaintText(QPainter& painter, const UnicodeString& text, int b)
{
    const bool placeholder = text.trimmed().isEmpty() && noCaptionDraw_;
    const TFont& font = placeholder ? noCaptionFont_ : font_;
    // The field shows what the narrow code page keeps of the text.
    const UnicodeString shown = ToWideString(ToNarrowString(placeholder ? noCaption_ : text));
    // Taken from font_ for the placeholder too, so both start at the same height.
    const int h = TextHeightOf(font_.Qt);
    const QRect box(QPoint(b + 1, (height() - h) / 2), QPoint(width() - b - 1, height() - 2));
    painter.setFont(font.Qt);
    painter.setPen(vcl::ResolveColor(font.Color));
    painter.drawText(box, static_cast<int>(HorizontalOf(alignment_) | Qt::AlignTop | Qt::TextExpandTabs), shown);
}

void TBorderEdit::PaintBoxes(QPainter& painter, const UnicodeString& text)
{
    const int n = colSeparateNum_;
    if (n < 1)
        return;
    const std::vector<int> x = BoxEdges(width(), n);
    painter.setPen(controls::ToQPen(colPen_));
    for (int i = 0; i + 1 < n; ++i)
        painter.drawLine(x[i + 1], 0, x[i + 1], height() - 1);

    const QFontMetrics metrics(font_.Qt);
    painter.setFont(font_.Qt);
    painter.setPen(vcl::ResolveColor(font_.Color));
    const int length = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        // Text fills the boxes from the right: with 7 boxes, 3 characters leave the first four
        // empty, and of 9 characters the first two are not drawn.
        if (length < n - i)
            continue;
        const QString character = text.mid(length - n + i, 1);
        const int boxWidth = x[i + 1] - x[i];
        const int charWidth = metrics.horizontalAdvance(character);
        const int charHeight = metrics.height();
        const int left = boxWidth - charWidth > 0 ? x[i] + (boxWidth - charWidth) / 2 : x[i];
        const int top = height() > charHeight ? (height() - charHeight) / 2 - 1 : 0;
        painter.save();
        // The clip ends two pixels before the next edge, which keeps the character off the
        // separator line drawn there.
        painter.setClipRect(QRect(QPoint(x[i], 0), QPoint(x[i + 1] - 2, height() - 2)));
        // drawText at a point expects the baseline, hence the ascent.
        painter.drawText(left, top + metrics.ascent(), character);
        painter.restore();
    }
}
