#pragma once
// The in-place editor of XnsGrid: Up and Down move between the lines of a multi-line text
// before they leave the cell, and Enter closes the editor (Ctrl+Enter keeps it open).
#include "platform/vcl/Grids.h"

class XnsGrid;

class TInplaceEditEX : public TInplaceEdit {
    Q_OBJECT
public:
    explicit TInplaceEditEX(XnsGrid& grid);

    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void CaretDown(Word& Key, TShiftState Shift);
    void CaretUp(Word& Key, TShiftState Shift);

    XnsGrid& xnsGrid_;
};
