#include "model/AnkenRecords.h"

#include "foundation/TSDirectoryCL.h"
#include "foundation/TextConversions.h"
#include "model/NewProjectFolder.h"
#include "model/TVRegIni.h"
#include "model/TavrelSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace Tavrel {

namespace {

constexpr const char16_t* kName = u"NAME";
constexpr const char16_t* kDir = u"DIR";
constexpr const char16_t* kFolderSet = u"SELECT_FOLDERSET";
constexpr const char16_t* kFolder = u"SELECT_FOLDER";
constexpr const char16_t* kGoodsTurn = u"SELECT_GOODSTURN";
constexpr const char16_t* kLastBackup = u"LAST_BKTIME";
constexpr const char16_t* kSelected = u"使用案件";

AnkenTemplateSource& TemplateSource()
{
    static AnkenTemplateSource source = [] { return GetMyFolderPath() + QStringLiteral("/ORG"); };
    return source;
}

bool IsRegistered(const UnicodeString& symbol)
{
    const TVRegItems items;
    QStringList sections;
    items.ReadSections(sections);
    return sections.contains(symbol, Qt::CaseInsensitive);
}

} // namespace

bool IsValidAnkenSymbol(const UnicodeString& symbol)
{
    if (symbol.isEmpty() || symbol.size() > 32)
        return false;
    for (const QChar c : symbol) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}


bool IsRegisteredAnkenSymbol(const std::vector<ClsAnkenData>& list, const UnicodeString& symbol)
{
    for (const ClsAnkenData& rec : list)
        if (rec.symbol.compare(symbol, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

nsLong ParseSelectFolder(const UnicodeString& text)
{
    nsLong result;
    if (text.isEmpty() || text.size() > 32)
        return result;
    bool negative = false;
    int64_t value = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u',')
            continue;
        if (c == u'-' && i == 0) {
            negative = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return result;
        value = value * 10 + (c - u'0');
        // A number past 32 bits names no folder.
        if (value > INT32_MAX)
            return result;
    }
    result = static_cast<int32_t>(negative ? -value : value);
    return result;
}

bool GetAnkenList(std::vector<ClsAnkenData>& list)
{
    list.clear();
    const TVRegItems items;
    QStringList sections;
    items.ReadSections(sections);
    for (const QString& symbol : sections) {
        ClsAnkenData rec;
        rec.symbol = symbol;
        rec.NAME = items.ReadString(symbol, kName, u"");
        rec.DIR = items.ReadString(symbol, kDir, u"");
        rec.SELECT_FOLDERSET = items.ReadString(symbol, kFolderSet, u"STANDARD");
        rec.SELECT_FOLDER = ParseSelectFolder(items.ReadString(symbol, kFolder, u"0"));
        rec.SELECT_GOODSTURN = items.ReadString(symbol, kGoodsTurn, u"");
        rec.LAST_BKTIME = ChangeStringToDouble(items.ReadString(symbol, kLastBackup, u""));
        list.push_back(rec);
    }
    return true;
}

UnicodeString GetSelAnken()
{
    return GetINIValue(kSelected, u"");
}

void SetSelAnken(const UnicodeString& symbol)
{
    SetINIValue(kSelected, symbol);
}

bool AddAnken(ClsAnkenData* rec)
{
    if (!rec || IsRegistered(rec->symbol))
        return false;
    NewProjectFolder folder(rec->DIR);
    return folder.Make() && folder.Register(*rec);
}

bool RegisterAnken(const ClsAnkenData& rec)
{
    if (IsRegistered(rec.symbol))
        return false;
    TVRegItems items;
    items.WriteString(rec.symbol, kName, rec.NAME);
    items.WriteString(rec.symbol, kDir, rec.DIR);
    items.WriteString(rec.symbol, kFolderSet, rec.SELECT_FOLDERSET);
    items.WriteString(rec.symbol, kFolder, rec.SELECT_FOLDER.ToStr());
    items.WriteString(rec.symbol, kGoodsTurn, rec.SELECT_GOODSTURN);
    items.WriteString(rec.symbol, kLastBackup, ChangeDoubleToString(rec.LAST_BKTIME));
    return true;
}

bool RefAnken(ClsAnkenData* rec)
{
    if (!rec || IsRegistered(rec->symbol))
        return false;
    TVRegItems items;
    items.WriteString(rec->symbol, kName, rec->NAME);
    items.WriteString(rec->symbol, kDir, rec->DIR);
    items.WriteString(rec->symbol, kFolderSet, u"STANDARD");
    items.WriteString(rec->symbol, kFolder, u"");
    items.WriteString(rec->symbol, kLastBackup, ChangeDoubleToString(rec->LAST_BKTIME));
    return true;
}

bool DeleteAnken(ClsAnkenData* rec, bool deleteFolder)
{
    if (!rec || !IsRegistered(rec->symbol))
        return false;
    if (deleteFolder && QFileInfo(rec->DIR).isDir()) {
        TSDirectoryCL dirs;
        dirs.DeleteDirectory(rec->DIR);
    }
    TVRegItems items;
    QStringList sections;
    items.ReadSections(sections);
    // The section as the store spells it, whatever the case of the record's symbol.
    for (const QString& section : sections)
        if (section.compare(rec->symbol, Qt::CaseInsensitive) == 0)
            items.EraseSection(section);
    return true;
}

bool ModifyAnken(ClsAnkenData* rec)
{
    if (!rec)
        return false;
    TVRegItems items;
    items.WriteString(rec->symbol, kName, rec->NAME);
    items.WriteString(rec->symbol, kFolderSet, rec->SELECT_FOLDERSET);
    items.WriteString(rec->symbol, kFolder, rec->SELECT_FOLDER.ToStr());
    items.WriteString(rec->symbol, kGoodsTurn, rec->SELECT_GOODSTURN);
    items.WriteString(rec->symbol, kLastBackup, ChangeDoubleToString(rec->LAST_BKTIME));
    return true;
}

AnkenTemplateSource SetAnkenTemplateSource(AnkenTemplateSource source)
{
    AnkenTemplateSource previous = std::move(TemplateSource());
    TemplateSource() = std::move(source);
    return previous;
}

UnicodeString GetAnkenTemplateFolder()
{
    return TemplateSource() ? TemplateSource()() : UnicodeString();
}

} // namespace Tavrel
