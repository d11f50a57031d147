#pragma once
// The records and event types of the data grid XnsGrid: stored cell attributes, column
// edit statuses, the column map and the placement enumerations.
#include "platform/vcl/Grids.h"
#include "platform/vcl/SystemColors.h"

#include <cstdint>
#include <functional>

// What a column accepts while it is edited.
enum CSTyp { cstNone = 0, cstText = 1, cstNumber = 2, cstDecimal = 3 };

// Horizontal placement; the three wrap values break the text into lines.
enum StrPosX { spLeft, spCenter, spRight, spLeftWrap, spRightWrap, spCenterWrap };
enum StrPosY { spTop, spMiddle, spBottom };

// whBorland: a wheel notch moves the current row; whNormal: it scrolls the view.
enum TWheelType { whBorland, whNormal };

// The attributes of one cell. Two states are equal when they belong to the same cell.
class CellStateCL {
public:
    CellStateCL() = default;
    CellStateCL(int row, int column) : Row(row), Column(column), FontNumber(0) {}

    int Row = 0;
    int Column = 0;
    TColor BackColor = clWhite;
    int FontNumber = 0;     // 0 the grid's Font, 1 to 4 CustomFont1 to CustomFont4
    StrPosX PosX = spLeft;
    StrPosY PosY = spTop;
    bool CellMerge = false; // drawn as the block cmLeft..cmRight, cmTop..cmBottom
    int cmLeft = 0;
    int cmRight = 0;
    int cmTop = 0;
    int cmBottom = 0;
    bool ImgView = false;   // shows the image ImgID instead of text
    int ImgID = 0;

    bool operator==(const CellStateCL& other) const
    {
        return Row == other.Row && Column == other.Column;
    }
    bool operator<(const CellStateCL& other) const
    {
        return Row < other.Row || (Row == other.Row && Column < other.Column);
    }
};

// Whether a column may be edited and which characters it accepts.
class ColumnStatusCL {
public:
    ColumnStatusCL() = default;
    explicit ColumnStatusCL(int column) : Column(column) {}

    int Column = 0;
    bool Editable = true;
    CSTyp Type = cstNone;

    bool operator==(const ColumnStatusCL& other) const { return Column == other.Column; }
    bool operator<(const ColumnStatusCL& other) const { return Column < other.Column; }
};

// Where a column's texts lie in the rows of the store.
struct ColMapCL {
    int PhysicalIndex = 0;
    UnicodeString Name;
};

using TSortEvent = vcl::Handler<void(QObject* Sender, int Row1, int Row2, int& iSort)>;
using TSortColumnEvent = vcl::Handler<void(QObject* Sender, std::int32_t Col1, std::int32_t Col2,
                                            int& iSort)>;
// CellMerge and ImgView are 16-bit booleans: -1 is true, anything else false.
using TCellAttrEvent = vcl::Handler<void(
    QObject* Sender, int ARow, int ACol, TColor& BackColor, int& FontNumber, StrPosX& PosX,
    StrPosY& PosY, std::int16_t& CellMerge, int& cmLeft, int& cmRight, int& cmTop, int& cmBottom,
    std::int16_t& ImgView, int& ImgID)>;
using TDispCellStrEvent = vcl::Handler<void(QObject* Sender, int ARow, int ACol,
                                             UnicodeString& DispStr)>;
using TDrawCellFuncEvent = vcl::Handler<void(QObject* Sender, int ACol, int ARow,
                                              const TRect& ARect, TGridDrawState AState)>;
using TImageFreeEvent = vcl::Handler<void(QObject* Sender, int ImgID, bool& IsFree)>;
using TStartEditEvent = vcl::Handler<void(QObject* Sender, int ARow, int ACol,
                                           UnicodeString& EditStr, TImeMode& imode)>;
using TUserDrawCellFuncEvent = vcl::Handler<void(QObject* Sender, bool& DefaultDraw, int ACol,
                                                  int ARow, const TRect& ARect,
                                                  TGridDrawState AState)>;
using TSwapRowEvent = vcl::Handler<void(QObject* Sender, int Row1, int Row2)>;
