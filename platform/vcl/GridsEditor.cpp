// Showing, placing and hiding the grid's in-place editor.
#include "platform/vcl/Grids.h"

#include "platform/vcl/GridsAxis.h"

#include <QApplication>
#include <QScopedValueRollback>

// ---------------------------------------------------------------------------------------------
// Editor

TInplaceEdit* TStringGrid::CreateEditor() { return new TInplaceEdit(*this); }

bool TStringGrid::CanEditShow()
{
    // The masked comparison passes only with goEditing set and goRowSelect clear: with both set,
    // the masked value holds two bits and differs from goEditing alone. editorMode_ must be true
    // by now, which is why ShowEditor raises it before asking.
    return (options_ & (goRowSelect | goEditing)) == goEditing && editorMode_
           && curCol_ >= fixedCols_ && curRow_ >= fixedRows_;
}

UnicodeString TStringGrid::GetEditText(int ACol, int ARow) { return GetCells(ACol, ARow); }

void TStringGrid::SetEditText(int ACol, int ARow, const UnicodeString& Value)
{
    // The handler runs before the text is stored, so during the call the grid still holds the
    // cell's old text.
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
    SetCells(ACol, ARow, Value);
}

void TStringGrid::ShowEditor()
{
    editorMode_ = true;
    if (!editor_) {
        editor_ = CreateEditor();
        editor_->setFont(font_.Qt);
        connect(editor_, &QLineEdit::textChanged, this, [this](const QString& text) {
            // setText raises textChanged just as typing does. The flag keeps a fill by the program
            // from being written back as an edit, and a column of -1 means that no cell is being
            // edited.
            if (!fillingEditor_ && inplaceCol_ >= 0)
                vcl::CallFromQt([&] { SetEditText(inplaceCol_, inplaceRow_, text); });
        });
    }
    if (editor_->isVisible() && inplaceCol_ == curCol_ && inplaceRow_ == curRow_)
        return;
    inplaceCol_ = curCol_;
    inplaceRow_ = curRow_;
    {
        const QScopedValueRollback filling(fillingEditor_, true);
        editor_->setText(GetEditText(curCol_, curRow_));
    }
    // Asked only after the cell is recorded and the text fetched; a refusal takes back the mode
    // and the cell, so callers test isVisible() to learn whether the editor opened.
    if (!CanEditShow()) {
        editorMode_ = false;
        inplaceCol_ = inplaceRow_ = -1;
        return;
    }
    editor_->selectAll();
    PlaceEditor();
    editor_->show();
    editor_->setFocus();
}

void TStringGrid::HideEditor()
{
    editorMode_ = false;
    if (!editor_ || !editor_->isVisible())
        return;
    // Focus comes back to the grid before the editor hides, so hiding is no exit.
    if (editor_->hasFocus() || QApplication::focusWidget() == editor_)
        setFocus();
    editor_->hide();
    inplaceCol_ = inplaceRow_ = -1;
}

void TStringGrid::SetEditorMode(bool open)
{
    if (!open) {
        HideEditor();
        return;
    }
    ShowEditor();
    if (editor_ && editor_->isVisible())
        editor_->SetSelStart(static_cast<int>(editor_->text().size()));
}

void TStringGrid::ClearEditorText()
{
    if (!editor_)
        return;
    // Under the flag the cleared text isn't passed to SetEditText, so the cell keeps what it
    // holds.
    const QScopedValueRollback filling(fillingEditor_, true);
    editor_->setText(UnicodeString());
}

void TStringGrid::CancelEditByKey() { HideEditor(); }

void TStringGrid::PlaceEditor()
{
    if (!editor_ || inplaceCol_ < 0)
        return;
    const TRect cell = CellRect(inplaceCol_, inplaceRow_);
    // The editor is moved away instead of hidden, so isVisible() stays true and editing goes on; a
    // width of 0 puts it at x = -1000.
    if (cell.Width() <= 0 || cell.Height() <= 0)
        editor_->setGeometry(-cell.Width() - 1000, 0, 10, 10);   // scrolled out of view
    else
        editor_->setGeometry(cell.Left, cell.Top, cell.Width(), cell.Height());
}
