/*
 * Loads and saves the summary options per project, in a settings section named after the selected
 * project's symbol. A single template walk pairs each stored name with its member and default;
 * Reader fills the members through it, and Collector turns them into named values. A load also
 * keeps the stored form of what it read, and a save compares the present values with that form.
 * Load a project's options before saving them, or the save compares against nothing.
 */
#include "model/analysis/SummaryOption.h"

#include "model/Globals.h"
#include "model/TVRegIni.h"
#include "platform/vcl/Clock.h"

namespace {

// One walk over the 24 values in their stored order, for reading and for writing alike.
template <class Visitor>
void VisitSummaryOption(Visitor& v, typSummaryOption& o, const QDate& today)
{
    v.Int(u"SUMMARYOPT_SUMMARYKIND", o.SummaryKind, 3);
    v.Int(u"SUMMARYOPT_ABCITEM", o.ABCItem, 0);
    v.Bool(u"SUMMARYOPT_ABCFOLDER", o.IsABCWhole, false);
    v.Bool(u"SUMMARYOPT_ISABCDAYRANGE", o.IsABCDayRange, false);
    // Texts take no default here: Reader gives an empty text when nothing is stored.
    v.Str(u"SUMMARYOPT_ABCSTARTDAY", o.ABCStartDay);
    v.Str(u"SUMMARYOPT_ABCENDDAY", o.ABCEndDay);
    v.Long(u"SUMMARYOPT_A_GROUPRATIO", o.AGroupRatio, 80);
    v.Long(u"SUMMARYOPT_B_GROUPRATIO", o.BGroupRatio, 90);
    v.Bool(u"SUMMARYOPT_WSHFOLDER", o.IsWSHWhole, true);
    v.Int(u"SUMMARYOPT_WSHDATATYPE", o.WSHDataType, 0);
    v.Bool(u"SUMMARYOPT_ISWSHDAYRANGE", o.IsWSHDayRange, false);
    v.Str(u"SUMMARYOPT_WSHSTARTDAY", o.WSHStartDay);
    v.Str(u"SUMMARYOPT_WSHENDDAY", o.WSHEndDay);
    v.Str(u"SUMMARYOPT_WSHGOODSTURN", o.WSHGoodsTurn);
    v.Str(u"SUMMARYOPT_WSHTRADENAME", o.WSHTradeName);
    v.Str(u"SUMMARYOPT_WSHSUPPLIERNAME", o.WSHSupplierName);
    v.Str(u"SUMMARYOPT_WSHSHIPMENTNAME", o.WSHShipmentName);
    v.Int(u"SUMMARYOPT_MONTHSUMMARYYEAR", o.MonthSummaryYear, today.year());
    // Counted from 0, unlike DAYSUMMARYMONTH below: a stored 3 starts the month summary in April,
    // since GetMonthSummaryData adds 1.
    v.Int(u"SUMMARYOPT_MONTHSUMMARYMONTH", o.MonthSummaryMonth, 0);
    // 0 gives calendar months; otherwise periods end on the day after this number, so 19 runs from
    // the 21st to the 20th.
    v.Int(u"SUMMARYOPT_CUTOFFDATE", o.CutoffDate, 0);
    v.Bool(u"SUMMARYOPT_MONTHSUMMARYFOLDER", o.IsMonthSummaryWhole, false);
    v.Int(u"SUMMARYOPT_DAYSUMMARYYEAR", o.DaySummaryYear, today.year());
    v.Int(u"SUMMARYOPT_DAYSUMMARYMONTH", o.DaySummaryMonth, today.month());
    v.Bool(u"SUMMARYOPT_DAYSUMMARYFOLDER", o.IsDaySummaryWhole, false);
}

class Reader {
public:
    Reader(const TVRegItems& items, const UnicodeString& section) : items_(items), section_(section) {}
    void Int(QStringView name, int& member, int def) { member = items_.ReadInteger(section_, name, def); }
    void Long(QStringView name, nsLong& member, int def) { member = items_.ReadInteger(section_, name, def); }
    void Bool(QStringView name, bool& member, bool def) { member = items_.ReadBool(section_, name, def); }
    void Str(QStringView name, UnicodeString& member) { member = items_.ReadString(section_, name, u""); }

private:
    // Held by reference, so the settings object must outlive the reader.
    const TVRegItems& items_;
    const UnicodeString section_;
};

// The values as the settings file stores them (an unset bound as 0, never left absent).
class Collector {
public:
    // The unnamed last parameter takes the default that the shared walk passes and Collector has
    // no use for.
    void Int(QStringView name, int member, int) { values.push_back(registry::IntegerValue(name.toString(), member)); }
    void Long(QStringView name, nsLong member, int)
    {
        values.push_back(registry::IntegerValue(name.toString(), member.IsNull() ? 0 : member.value));
    }
    void Bool(QStringView name, bool member, bool) { values.push_back(registry::BoolValue(name.toString(), member)); }
    void Str(QStringView name, const UnicodeString& member) { values.push_back(registry::TextValue(name.toString(), member)); }

    std::vector<registry::NamedValue> values;
};

// The parameter is not const because the walk also serves Reader, which assigns to the members;
// nothing is changed here.
std::vector<registry::NamedValue> StoredForm(typSummaryOption& o)
{
    Collector collector;
    VisitSummaryOption(collector, o, vcl::Date());
    return collector.values;
}

// The values as the window read them for a project, or as it last saved them: a save writes
// only what the person changed since, so that what another copy stored of the others stays.
struct ShownSummaryValues {
    UnicodeString section;
    std::vector<registry::NamedValue> values;
};

// One snapshot for the whole process: loading or saving another project replaces it.
ShownSummaryValues& Shown()
{
    static ShownSummaryValues shown;
    return shown;
}

UnicodeString ProjectSection()
{
    return SelectAnken ? SelectAnken->symbol : UnicodeString();
}

} // namespace

namespace Tavrel {

bool GetSummaryOption()
{
    const TVRegItems items;
    Reader reader(items, ProjectSection());
    VisitSummaryOption(reader, SummaryOption, vcl::Date());
    // Taken from the members after the read, so a default that filled a gap counts as already
    // shown and is not a change at the next save.
    Shown() = {ProjectSection(), StoredForm(SummaryOption)};
    return true;
}

void SaveSummaryOption()
{
    const UnicodeString section = ProjectSection();
    const std::vector<registry::NamedValue> now = StoredForm(SummaryOption);
    // Options never read for this project are all this window's own.
    const bool known = Shown().section.compare(section, Qt::CaseInsensitive) == 0;
    TVRegItems().WriteChanges(section, registry::ChangesFrom(known ? Shown().values : std::vector<registry::NamedValue>{}, now));
    // Moves the baseline on, so a second save without edits finds no differences.
    Shown() = {section, now};
}

} // namespace Tavrel
