#pragma once
// The per-project options: the sort keys of two lists, the last header sort of four
// grids, the calculation rules, the copy settings of the goods master, the grid colours
// and row heights, the company data, the main window's modes and the last import
// patterns. They live in the open project's section of the settings; the eight records
// that hold them in memory are declared in model/Globals.h.
#include "foundation/nsNumber.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

// One key of a list's sort: a direction of 0 leaves it unused, above 0 ascending, below 0
// descending; the field is the database column sorted by.
struct SortKeyStru {
    std::int32_t Vect = 0;
    UnicodeString FldName;
};

// Three sort keys in priority order.
struct SortStru {
    SortKeyStru Keys[3];
};

// The last header sort of one grid; the column is used only by the summary window's list.
struct GridSortStru {
    std::int32_t Vect = 0;
    UnicodeString FldName;
    std::int32_t Col = 0;
};

// Calculation rules, goods-master copy flags, company data, modes and remembered names.
// Each member is named after the settings value that stores it.
struct RateStru {
    UnicodeString RATE01;
    std::int32_t RATETYP01 = 0;
    std::int32_t RATEACCURACY01 = 0;
    UnicodeString RATE02;
    std::int32_t RATETYP02 = 0;
    std::int32_t RATEACCURACY02 = 0;
    bool ISPAYMENTMONEYCALC = false;
    std::int32_t ACCURACY = 0;
    bool EXPENSE1 = false;
    bool EXPENSE2 = false;
    bool PAYMENTMONEY = false;
    bool DEFAULTPAYMENTMONEY = false;
    bool GMREFLECT_TRADENAME = false;
    bool GMREFLECT_PRDEXPLAN = false;
    bool GMREFLECT_URL = false;
    bool GMREFLECT_NOTE = false;
    bool GMREFLECT_STOCKINGFEE = false;
    bool GMREFLECT_STOCKINGTAX = false;
    bool GMREFLECT_PLANNEDPRICE = false;
    bool GMREFLECT_PHOTO = false;
    bool GMREFLECT_PHOTO2 = false;
    bool GMREFLECT_PHOTO3 = false;
    bool GMREFLECT_EXSTR1 = false;
    bool GMREFLECT_EXSTR2 = false;
    bool GMREFLECT_EXSTR3 = false;
    bool GMREFLECT_EXSTR4 = false;
    bool GMREFLECT_STOCKPLACE = false;
    bool GMREFLECT_CHARGEPERSON = false;
    bool GMREFLECT_SUPPLIERNAME = false;
    bool GMREFLECT_UNIT = false;
    bool ISUPDATEGOODSMASTER = false;
    bool ISSTOCKPLACESETTING = false;
    bool ISSUPPLIERMASTERSETTING = false;
    UnicodeString WEBPAGE_RECENTFILE;
    UnicodeString WEBPAGE_SAVEFOLDER;
    bool MOUSEWHEEL = false;
    UnicodeString LAST_BKTIME;
    bool STOCKINGFEESTOCKINGNUM = false;
    bool STOCKINGTAXSTOCKINGNUM = false;
    bool PROCESSCOSTSTOCKINGNUM = false;
    bool DISCRIMDOCSTOCKINGNUM = false; // stored under a name with a trailing blank
    bool COSTSTOCKINGNUM = false;
    bool WAREHOUSINGRANGE = false;
    bool SHIPMENTRANGE = false;
    UnicodeString COMPANY_COMPANYNAME;
    UnicodeString COMPANY_REPRESENT;
    UnicodeString COMPANY_ZIPNUMBER;
    UnicodeString COMPANY_ADDRESS1;
    UnicodeString COMPANY_ADDRESS2;
    UnicodeString COMPANY_TELEPHONE;
    UnicodeString COMPANY_FAXNUMBER;
    UnicodeString COMPANY_TRANSFER1;
    UnicodeString COMPANY_TRANSFER2;
    nsDouble COMPANY_TAXRATIO; // stored under a name with a trailing blank
    std::int32_t LV_SORT_VECT = 0;
    bool MODE_ISFOLDERDISP = false;
    bool MODE_ISSRCHDISP = false;
    bool MODE_CONTINUOUSCAPTURE = false;
    bool MODE_ISBARCODEUSE = false;
    std::int32_t MODE_BARMODE = 0;
    std::int32_t MODE_BARSRCHKEY = 0;
    UnicodeString STOCKCSVPATTERN;
    UnicodeString DELIVCSVPATTERN;
    UnicodeString GMASTCSVPATTERN;
    bool STOCKREMAINFIXED = false;
    UnicodeString SRCHBUTTON;
};

// The grid colours (0x00BBGGRR) and the stock grid's row heights.
struct ColorStru {
    TColor COLOR_GRIDCOLOR = 0;
    TColor COLOR_GRIDSELROWCOLOR = 0;
    TColor COLOR_SHIPMENTNONECOLOR = 0;
    TColor COLOR_SHIPMENTCOLOR = 0;
    TColor COLOR_SHIPMENTALLCOLOR = 0;
    TColor COLOR_MINUSREMAINCOLOR = 0;
    TColor COLOR_NECESSARYCOLOR = 0;
    TColor COLOR_UNNECESSARYCOLOR = 0;
    std::int32_t COLOR_USEOPCOLOR = 0; // 0 or 1
    std::int32_t STOCKGRID_ROW_HEIGHT = 0;
    std::int32_t STOCKGRID_PHOTO_ROW_HEIGHT = 0;
    std::int32_t STOCKGRID_TITLE_ROW_HEIGHT = 0;
    bool STOCKGRID_WIDTHCHILDFOLDER = false;
};

namespace Tavrel {

// Loads every option of the open project (SelectAnken) into the eight records, a missing
// value taking its default, and gives the grids registered through the grid colour links
// their colours. A settings file that cannot be read raises.
void GetTVCondtion();
// Stores the options of the eight records that this copy changed since it last loaded or
// stored them, in one change of the settings file on the section as stored then (a value
// the section lacks is stored as memory holds it). Another copy of the program may share the
// project: what it stored meanwhile stays, and memory takes it for every option this copy did
// not change, the grids their colours when those changed. Of two copies changing one option,
// the later store wins. A failed write raises, storing nothing.
void SetTVCondtion();
// SetTVCondtion with its answer: false when another copy unregistered the project meanwhile,
// so that nothing was stored; memory then keeps every option as this copy set it, and the
// grids take its colours.
[[nodiscard]] bool StoreTVCondtion();

// A sort direction as stored: the value of the text's leading decimal digits with an
// optional sign, 0 when it does not start with a number.
std::int32_t SortDirectionFromText(const UnicodeString& text);

} // namespace Tavrel
