/*
 * Carries the open project's options between its section of the per-project settings and the
 * global option structures. VisitOptions is the one list of options, walked by two visitors:
 * OptionReader fills memory from the section, OptionForms turns memory into stored values.
 * GetTVCondtion reads the section and keeps a snapshot of the result. StoreTVCondtion compares
 * memory with that snapshot, writes what differs and reads the rest again, so that copies of the
 * program running side by side do not undo each other's changes. The snapshot is renewed after a
 * load and after a store that went through.
 */
#include "model/ProjectOptions.h"

#include "model/Globals.h"
#include "model/GridColorLinks.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/Format.h"

#include <QSet>

#include <cstdint>
#include <limits>
#include <utility>

namespace Tavrel {

namespace {

// Walks every option in the order in which the options are read, handing each member
// with its value name and default to the visitor, so that reading and writing share one
// list.
template <typename V>
void VisitOptions(V& v, const UnicodeString& documentsFolder)
{
    // The value names are built from the index, SORTFLD_00 to SORTFLD_02 with SORTVCT_00 to
    // SORTVCT_02, so another key needs another round of the loop and room in Keys.
    for (int k = 0; k < 3; ++k)
        v.SortKey(vcl::Format(u"SORTFLD_%02d", k), vcl::Format(u"SORTVCT_%02d", k), SortStockList.Keys[k]);
    v.Str(u"GRID_SORTFLD", GridSortStockList.FldName, u"");
    v.Int(u"GRID_SORTVCT", GridSortStockList.Vect, 0);
    v.Str(u"WAREHOUSINGSHIPMENT_SORTFLD", GridSortWarehousingShipmentList.FldName, u"");
    v.Int(u"WAREHOUSINGSHIPMENT_SORTVECT", GridSortWarehousingShipmentList.Vect, 0);
    v.Str(u"DELIVERYSHIPMENT_SORTFLD", GridSortDeliveryShipmentList.FldName, u"");
    v.Int(u"DELIVERYSHIPMENT_SORTVECT", GridSortDeliveryShipmentList.Vect, 0);
    v.Str(u"GOODSMASTER_SORTFLD", GridSortGoodsMasterList.FldName, u"");
    v.Int(u"GOODSMASTER_SORTVECT", GridSortGoodsMasterList.Vect, 0);
    for (int k = 0; k < 3; ++k)
        v.SortKey(vcl::Format(u"SORT_GMASTER_%02d", k), vcl::Format(u"SORTVCT_GMASTER_%02d", k),
                  SortGoodsMasterList.Keys[k]);

    RateStru& r = RateInf;
    v.Str(u"RATE01", r.RATE01, u"10");
    v.Int(u"RATETYP01", r.RATETYP01, 0);
    v.Int(u"RATEACCURACY01", r.RATEACCURACY01, 2);
    v.Str(u"RATE02", r.RATE02, u"10");
    v.Int(u"RATETYP02", r.RATETYP02, 0);
    v.Int(u"RATEACCURACY02", r.RATEACCURACY02, 2);
    v.Int(u"ACCURACY", r.ACCURACY, 2);
    v.Bool(u"ISPAYMENTMONEYCALC", r.ISPAYMENTMONEYCALC, false);
    v.Bool(u"EXPENSE1", r.EXPENSE1, true);
    v.Bool(u"EXPENSE2", r.EXPENSE2, true);
    v.Bool(u"DEFAULTPAYMENTMONEY", r.DEFAULTPAYMENTMONEY, false);
    v.Bool(u"PAYMENTMONEY", r.PAYMENTMONEY, false);
    v.Bool(u"GMREFLECT_TRADENAME", r.GMREFLECT_TRADENAME, true);
    v.Bool(u"GMREFLECT_PRDEXPLAN", r.GMREFLECT_PRDEXPLAN, true);
    v.Bool(u"GMREFLECT_URL", r.GMREFLECT_URL, true);
    v.Bool(u"GMREFLECT_NOTE", r.GMREFLECT_NOTE, true);
    v.Bool(u"GMREFLECT_STOCKINGFEE", r.GMREFLECT_STOCKINGFEE, true);
    v.Bool(u"GMREFLECT_STOCKINGTAX", r.GMREFLECT_STOCKINGTAX, true);
    v.Bool(u"GMREFLECT_PLANNEDPRICE", r.GMREFLECT_PLANNEDPRICE, true);
    v.Bool(u"GMREFLECT_PHOTO", r.GMREFLECT_PHOTO, true);
    v.Bool(u"GMREFLECT_PHOTO2", r.GMREFLECT_PHOTO2, true);
    v.Bool(u"GMREFLECT_PHOTO3", r.GMREFLECT_PHOTO3, true);
    v.Bool(u"GMREFLECT_EXSTR1", r.GMREFLECT_EXSTR1, true);
    v.Bool(u"GMREFLECT_EXSTR2", r.GMREFLECT_EXSTR2, true);
    v.Bool(u"GMREFLECT_EXSTR3", r.GMREFLECT_EXSTR3, true);
    v.Bool(u"GMREFLECT_EXSTR4", r.GMREFLECT_EXSTR4, true);
    v.Bool(u"GMREFLECT_STOCKPLACE", r.GMREFLECT_STOCKPLACE, true);
    v.Bool(u"GMREFLECT_CHARGEPERSON", r.GMREFLECT_CHARGEPERSON, true);
    v.Bool(u"GMREFLECT_SUPPLIERNAME", r.GMREFLECT_SUPPLIERNAME, true);
    v.Bool(u"GMREFLECT_UNIT", r.GMREFLECT_UNIT, true);
    v.Bool(u"ISUPDATEGOODSMASTER", r.ISUPDATEGOODSMASTER, true);
    v.Bool(u"ISSTOCKPLACESETTING", r.ISSTOCKPLACESETTING, false);
    v.Bool(u"ISSUPPLIERMASTERSETTING", r.ISSUPPLIERMASTERSETTING, false);
    v.Bool(u"MOUSEWHEEL", r.MOUSEWHEEL, false);

    ColorStru& c = ColorInf;
    v.Int(u"COLOR_GRIDCOLOR", c.COLOR_GRIDCOLOR, 0xFFFFFF);
    v.Int(u"COLOR_GRIDSELROWCOLOR", c.COLOR_GRIDSELROWCOLOR, 0xC4FFC4);
    v.Int(u"COLOR_SHIPMENTNONECOLOR", c.COLOR_SHIPMENTNONECOLOR, 0xFF0000);
    v.Int(u"COLOR_SHIPMENTCOLOR", c.COLOR_SHIPMENTCOLOR, 0x00FFFF);
    v.Int(u"COLOR_SHIPMENTALLCOLOR", c.COLOR_SHIPMENTALLCOLOR, 0x0000FF);
    v.Int(u"COLOR_MINUSREMAINCOLOR", c.COLOR_MINUSREMAINCOLOR, 0x0000FF);
    v.Int(u"COLOR_NECESSARYCOLOR", c.COLOR_NECESSARYCOLOR, 0x0000FF);
    v.Int(u"COLOR_UNNECESSARYCOLOR", c.COLOR_UNNECESSARYCOLOR, 0xFF0000);
    // Flag rather than Bool because the member is an integer, while the stored form is that of a
    // bool.
    v.Flag(u"COLOR_USEOPCOLOR", c.COLOR_USEOPCOLOR, true);
    v.Int(u"STOCKGRID_ROW_HEIGHT", c.STOCKGRID_ROW_HEIGHT, 17);
    v.Int(u"STOCKGRID_PHOTO_ROW_HEIGHT", c.STOCKGRID_PHOTO_ROW_HEIGHT, 60);
    v.Int(u"STOCKGRID_TITLE_ROW_HEIGHT", c.STOCKGRID_TITLE_ROW_HEIGHT, 17);
    v.Bool(u"STOCKGRID_WIDTHCHILDFOLDER", c.STOCKGRID_WIDTHCHILDFOLDER, false);

    v.Str(u"WEBPAGE_RECENTFILE", r.WEBPAGE_RECENTFILE, u"");
    // The one default that is not fixed here: the caller hands it in, and it matters only to a
    // visitor that reads.
    v.Str(u"WEBPAGE_SAVEFOLDER", r.WEBPAGE_SAVEFOLDER, documentsFolder);
    v.Str(u"LAST_BKTIME", r.LAST_BKTIME, u"");
    v.Bool(u"STOCKINGFEESTOCKINGNUM", r.STOCKINGFEESTOCKINGNUM, false);
    v.Bool(u"STOCKINGTAXSTOCKINGNUM", r.STOCKINGTAXSTOCKINGNUM, false);
    v.Bool(u"PROCESSCOSTSTOCKINGNUM", r.PROCESSCOSTSTOCKINGNUM, false);
    // The trailing space belongs to the value name and is handed on as it stands; trimming it
    // would look for the stored value under another name. COMPANY_TAXRATIO below has one too.
    v.Bool(u"DISCRIMDOCSTOCKINGNUM ", r.DISCRIMDOCSTOCKINGNUM, false);
    v.Bool(u"COSTSTOCKINGNUM", r.COSTSTOCKINGNUM, false);
    v.Bool(u"WAREHOUSINGRANGE", r.WAREHOUSINGRANGE, true);
    v.Bool(u"SHIPMENTRANGE", r.SHIPMENTRANGE, true);
    v.Str(u"COMPANY_COMPANYNAME", r.COMPANY_COMPANYNAME, u"");
    v.Str(u"COMPANY_REPRESENT", r.COMPANY_REPRESENT, u"");
    v.Str(u"COMPANY_ZIPNUMBER", r.COMPANY_ZIPNUMBER, u"");
    v.Str(u"COMPANY_ADDRESS1", r.COMPANY_ADDRESS1, u"");
    v.Str(u"COMPANY_ADDRESS2", r.COMPANY_ADDRESS2, u"");
    v.Str(u"COMPANY_TELEPHONE", r.COMPANY_TELEPHONE, u"");
    v.Str(u"COMPANY_FAXNUMBER", r.COMPANY_FAXNUMBER, u"");
    v.Str(u"COMPANY_TRANSFER1", r.COMPANY_TRANSFER1, u"");
    v.Str(u"COMPANY_TRANSFER2", r.COMPANY_TRANSFER2, u"");
    v.Ratio(u"COMPANY_TAXRATIO ", r.COMPANY_TAXRATIO, 10.0);
    v.Int(u"LV_SORT_VECT", r.LV_SORT_VECT, 0);
    v.Bool(u"MODE_ISFOLDERDISP", r.MODE_ISFOLDERDISP, true);
    v.Bool(u"MODE_ISSRCHDISP", r.MODE_ISSRCHDISP, false);
    v.Bool(u"MODE_CONTINUOUSCAPTURE", r.MODE_CONTINUOUSCAPTURE, false);
    v.Bool(u"MODE_ISBARCODEUSE", r.MODE_ISBARCODEUSE, false);
    v.Int(u"MODE_BARMODE", r.MODE_BARMODE, 0);
    v.Int(u"MODE_BARSRCHKEY", r.MODE_BARSRCHKEY, 0);
    v.Str(u"STOCKCSVPATTERN", r.STOCKCSVPATTERN, u"");
    v.Str(u"DELIVCSVPATTERN", r.DELIVCSVPATTERN, u"");
    v.Str(u"GMASTCSVPATTERN", r.GMASTCSVPATTERN, u"");
    v.Bool(u"STOCKREMAINFIXED", r.STOCKREMAINFIXED, false);
    v.Str(u"SRCHBUTTON", r.SRCHBUTTON, u"SrchClearBtn");
}

// Reads the options from the section; a value named in `keep` is left as memory holds it.
class OptionReader {
public:
    // The items and the section are held by reference and must outlive the reader; the names to
    // keep are its own copy.
    OptionReader(const TVRegItems& items, const UnicodeString& section, QSet<QString> keep = {})
        : items_(items), section_(section), keep_(std::move(keep))
    {
    }

    // Field and direction are kept or read separately, so a key whose direction alone was changed
    // here still takes the field name another copy stored.
    void SortKey(const UnicodeString& fieldName, const UnicodeString& vectName, SortKeyStru& key)
    {
        if (!keep_.contains(fieldName))
            key.FldName = items_.ReadString(section_, fieldName, u"");
        // The direction is stored as text and parsed leniently; a missing value reads as empty
        // text and gives 0.
        if (!keep_.contains(vectName))
            key.Vect = SortDirectionFromText(items_.ReadString(section_, vectName, u""));
    }
    void Str(QStringView name, UnicodeString& member, QStringView def)
    {
        if (!Kept(name))
            member = items_.ReadString(section_, name, def);
    }
    void Int(QStringView name, std::int32_t& member, std::int32_t def)
    {
        if (!Kept(name))
            member = items_.ReadInteger(section_, name, def);
    }
    void Bool(QStringView name, bool& member, bool def)
    {
        if (!Kept(name))
            member = items_.ReadBool(section_, name, def);
    }
    void Flag(QStringView name, std::int32_t& member, bool def)
    {
        // Memory gets exactly 1 or 0, which is what OptionForms tests for when it writes the flag
        // back.
        if (!Kept(name))
            member = items_.ReadBool(section_, name, def) ? 1 : 0;
    }
    void Ratio(QStringView name, nsDouble& member, double def)
    {
        if (!Kept(name))
            member = items_.ReadFloat(section_, name, def);
    }

private:
    // The match is exact, case and trailing spaces included; it holds because the kept names come
    // from the same VisitOptions list.
    bool Kept(QStringView name) const { return keep_.contains(name.toString()); }

    const TVRegItems& items_;
    const UnicodeString& section_;
    const QSet<QString> keep_;
};

// Every option as memory holds it, in the form it is stored in (an integer as a number, which
// the write keeps as text where text is stored), in the order of VisitOptions.
class OptionForms {
public:
    void SortKey(const UnicodeString& fieldName, const UnicodeString& vectName, const SortKeyStru& key)
    {
        Add(fieldName, registry::RegValue::String(key.FldName));
        // Written as decimal text, the form SortDirectionFromText reads back: -1 becomes "-1".
        Add(vectName, registry::RegValue::String(vcl::Format(u"%d", key.Vect)));
    }
    void Str(QStringView name, const UnicodeString& member, QStringView)
    {
        Add(name, registry::RegValue::String(member));
    }
    void Int(QStringView name, std::int32_t member, std::int32_t)
    {
        // The cast keeps the bits of a negative number: -1 is held as 0xFFFFFFFF.
        Add(name, registry::RegValue::DWord(static_cast<std::uint32_t>(member)));
    }
    void Bool(QStringView name, bool member, bool) { Add(name, BoolText(member)); }
    // Only 1 counts as on; any other number, 2 for instance, is stored as "0".
    void Flag(QStringView name, std::int32_t member, bool) { Add(name, BoolText(member == 1)); }
    void Ratio(QStringView name, const nsDouble& member, double)
    {
        // An unset ratio takes the form of 0.0, so going from unset to zero does not count as a
        // change.
        Add(name, registry::FloatValue(member.IsNull() ? 0.0 : member.value));
    }

    // One entry for each name the walk hands over, a sort key giving two. StoreTVCondtion compares
    // two such lists by position, so the order must not depend on the values.
    std::vector<registry::NamedValue> values;

private:
    static registry::RegValue BoolText(bool value)
    {
        return registry::RegValue::String(value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void Add(QStringView name, const registry::RegValue& value) { values.push_back({name.toString(), value}); }
};

// The empty documents folder does no harm, since OptionForms ignores the defaults.
std::vector<registry::NamedValue> OptionsInMemory()
{
    OptionForms forms;
    VisitOptions(forms, UnicodeString());
    return forms.values;
}

// The options as this copy last read or wrote them, in their stored form, and the section they
// belong to: a store writes only the values that memory changed since.
struct LoadedOptionValues {
    // Tells which project the values came from; values of another project must not serve as the
    // base of a comparison.
    UnicodeString section;
    std::vector<registry::NamedValue> values;
};

// One snapshot for the whole process, empty until the first load or store, so that a store before
// any load finds no matching section.
LoadedOptionValues& LoadedOptions()
{
    static LoadedOptionValues loaded;
    return loaded;
}

// Hands the colours in memory to the grids through their links; a link that is not set is passed
// over. The warehousing and shipment grid takes the background only, the other two also the
// selected row's colour, given twice.
void ApplyGridColors()
{
    const GridColorLinks& links = GetGridColorLinks();
    const TColor back = ColorInf.COLOR_GRIDCOLOR;
    const TColor selected = ColorInf.COLOR_GRIDSELROWCOLOR;
    if (links.StockGrid)
        links.StockGrid(back, selected, selected);
    if (links.WarehousingShipmentGrid)
        links.WarehousingShipmentGrid(back);
    if (links.DeliveryShipmentGrid)
        links.DeliveryShipmentGrid(back, selected, selected);
}

} // namespace

// Reads leading blanks, one sign and the digits that follow, and stops at the first other
// character: " -12abc" gives -12, while an empty text or one without digits gives 0.
std::int32_t SortDirectionFromText(const UnicodeString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Capped inside the loop, so that a long row of digits cannot overflow the 64-bit value:
        // "99999999999" ends as 2147483647.
        if (value > std::numeric_limits<std::int32_t>::max())
            value = std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Loads the open project's options into memory; without an open project memory and snapshot stay
// as they are.
void GetTVCondtion()
{
    if (!SelectAnken)
        return;
    const UnicodeString documents = GetMyDocumentPath();
    const TVRegItems items;
    OptionReader reader(items, SelectAnken->symbol);
    VisitOptions(reader, documents);
    // Taken from memory after the read, so an option that fell back to its default counts as
    // loaded and not as a change of this copy.
    LoadedOptions() = {SelectAnken->symbol, OptionsInMemory()};
    ApplyGridColors();
}

void SetTVCondtion()
{
    // A project unregistered meanwhile keeps what memory holds; the callers that tell the
    // person so ask StoreTVCondtion.
    static_cast<void>(StoreTVCondtion());
}

// Returns true also when no project is open, as there is nothing to store then; false means the
// section was not there to be changed.
bool StoreTVCondtion()
{
    if (!SelectAnken)
        return true;
    const UnicodeString section = SelectAnken->symbol;
    const std::vector<registry::NamedValue> now = OptionsInMemory();
    const LoadedOptionValues& loaded = LoadedOptions();
    // Options never read for this project are all this copy's own.
    const bool known =
        loaded.section.compare(section, Qt::CaseInsensitive) == 0 && loaded.values.size() == now.size();
    std::vector<registry::NamedValue> changed;
    QSet<QString> mine;
    // Position i names the same option in both lists because both come from VisitOptions. If the
    // grid colour was loaded as 0xFFFFFF and memory now holds another, that one entry goes into
    // `changed` and its name into `mine`. With no usable snapshot every option goes into both, and
    // the read below then replaces nothing.
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!known || !(now[i].value == loaded.values[i].value)) {
            changed.push_back(now[i]);
            mine.insert(now[i].name);
        }
    TVRegItems items;
    // Onto the section as stored now: a value another copy stored since this copy read it stays,
    // and a value never stored gets the one memory holds, so that the section is complete. A
    // project another copy unregistered meanwhile is written nothing, and memory keeps what
    // this copy shows.
    bool registered = false;
    // `registered` is set inside the callback, so it stays false when ChangeSection never gets to
    // call it. The values in `changed` are this copy's own; `now` serves to fill in what the
    // section lacks.
    items.ChangeSection(section, [&](registry::RegKey& key) {
        registered = true;
        return registry::ValueChanges{changed, now, {}}.ApplyTo(key);
    });
    // The snapshot is left alone here, so the same changes still count as unsaved at a later
    // store.
    if (!registered) {
        ApplyGridColors();
        return false;
    }

    // Memory takes what the other copies stored for every value this copy did not change.
    const TColor back = ColorInf.COLOR_GRIDCOLOR;
    // Both colours are noted before the read below overwrites them. A colour changed by this copy
    // is in `mine` and stays equal, so only one taken over from another copy makes the grids be
    // coloured again.
    const TColor selected = ColorInf.COLOR_GRIDSELROWCOLOR;
    // `mine` is moved away and must not be used after this line.
    OptionReader reader(items, section, std::move(mine));
    VisitOptions(reader, GetMyDocumentPath());
    // Covers this copy's values and those just taken over, so a store right after this one finds
    // nothing changed.
    LoadedOptions() = {section, OptionsInMemory()};
    if (ColorInf.COLOR_GRIDCOLOR != back || ColorInf.COLOR_GRIDSELROWCOLOR != selected)
        ApplyGridColors();
    return true;
}

} // namespace Tavrel
