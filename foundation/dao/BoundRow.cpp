#include "foundation/dao/BoundRow.h"

#include "foundation/dao/LiteralBinding.h"
#include "foundation/dao/nsDAO.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A row's text as a cell holds it: up to its first NUL.
UnicodeString CellText(const UnicodeString& text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.first(nul);
}

// Where each title's text stands among the row's texts.
QHash<UnicodeString, int> TextPositions(BoundRowTitles titles)
{
    QHash<UnicodeString, int> positions;
    positions.reserve(static_cast<qsizetype>(titles.size()));
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (!positions.contains(*titles[i]))
            positions.insert(*titles[i], static_cast<int>(i)); // a title met again keeps its first place
    return positions;
}

bool IsAscii(const UnicodeString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The two values of one column's literal: a number column takes a number as the number
// literal, anything else as a quoted text.
void AppendLiteral(const UnicodeString& text, bool isText, std::vector<Variant>& values)
{
    // Only a text of ASCII can be a number literal: CP932 turns no other character into one.
    if (!isText && IsAscii(text) && BindAsLiteral(text.toStdString(), true, values))
        return;
    values.push_back(dao::NullValue());
    values.push_back(text.isEmpty() ? dao::NullValue() : Variant(text));
}

} // namespace

bool BoundRowInsert::Prepare(nsDAODataBase& db, const UnicodeString& table, BoundRowTitles titles)
{
    std::vector<nsDaoDef::FieldInf> fields;
    if (!db.GetTableFieldDef(table, fields))
        return false;
    const QHash<UnicodeString, int> positions = TextPositions(titles);
    textOfColumn_.clear();
    textOfColumn_.reserve(fields.size());
    sql_ = u"INSERT INTO "_s + table + u" VALUES("_s;
    bool first = true;
    for (const nsDaoDef::FieldInf& field : fields) {
        // A column the row never writes is null in the statement itself.
        const int text = positions.value(field.Name, -1);
        if (text >= 0)
            textOfColumn_.push_back(text);
        sql_ += (first ? u""_s : u","_s) + (text >= 0 ? u"?"_s : u"NULL"_s);
        first = false;
    }
    sql_ += u')';
    return true;
}

std::vector<Variant> BoundRowInsert::Values(BoundRowTexts texts) const
{
    std::vector<Variant> values;
    values.reserve(textOfColumn_.size());
    for (const int t : textOfColumn_) {
        const UnicodeString text = CellText(texts[static_cast<std::size_t>(t)]);
        values.push_back(text.isEmpty() ? dao::NullValue() : Variant(text));
    }
    return values;
}

bool BoundRowUpdate::Prepare(nsDAODataBase& db, const UnicodeString& table, BoundRowTitles titles,
                             const std::vector<UnicodeString>& keys)
{
    set_.clear();
    keys_.clear();
    std::vector<nsDaoDef::FieldInf> fields;
    if (!db.GetTableFieldDef(table, fields))
        return false;
    setPart_ = u"UPDATE "_s + table + u" SET "_s;
    bool first = true;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const UnicodeString& title = *titles[i];
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&title](const nsDaoDef::FieldInf& f) { return f.Name == title; });
        if (field == fields.end())
            continue;
        const Column column{static_cast<int>(i), title, nsDaoDef::IsTextType(field->Type)};
        if (std::find(keys.begin(), keys.end(), title) != keys.end()) {
            if (!column.isText)
                return false;
            keys_.push_back(column);
            continue;
        }
        setPart_ += (first ? u""_s : u" ,"_s) + title + u" = "_s + QString::fromLatin1(kBoundLiteral);
        first = false;
        set_.push_back(column);
    }
    setPart_ += u" WHERE "_s;
    boundKeys_ = setPart_;
    for (std::size_t k = 0; k < keys_.size(); ++k)
        boundKeys_ += (k > 0 ? u" AND "_s : u""_s) + keys_[k].name + u" = ?"_s;
    return true;
}

UnicodeString BoundRowUpdate::Sql(BoundRowTexts texts) const
{
    const bool everyKeyBound = std::none_of(keys_.begin(), keys_.end(), [&texts](const Column& key) {
        return CellText(texts[static_cast<std::size_t>(key.text)]).isEmpty();
    });
    if (everyKeyBound)
        return boundKeys_;
    UnicodeString sql = setPart_;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const Column& key = keys_[k];
        if (k > 0)
            sql += u" AND "_s;
        // An empty key is a missing value, stored as null or as an empty text.
        if (CellText(texts[static_cast<std::size_t>(key.text)]).isEmpty())
            sql += u'(' + key.name + u" IS NULL OR "_s + key.name + u" = '')"_s;
        else
            sql += key.name + u" = ?"_s;
    }
    return sql;
}

std::vector<Variant> BoundRowUpdate::Values(BoundRowTexts texts) const
{
    std::vector<Variant> values;
    values.reserve(2 * set_.size() + keys_.size());
    for (const Column& column : set_)
        AppendLiteral(CellText(texts[static_cast<std::size_t>(column.text)]), column.isText, values);
    for (const Column& key : keys_)
        if (const UnicodeString text = CellText(texts[static_cast<std::size_t>(key.text)]); !text.isEmpty())
            values.push_back(Variant(text));
    return values;
}
