/*
 * Rewrites the few Access statements that SQLite would refuse or treat differently, leaving other
 * text as it came. A statement is split into tokens that remember their positions, the leading
 * tokens decide which rewrite applies, and the rewrite records edits against the original text.
 * The edits are applied together at the end, so spacing, comments and literals outside them
 * survive unchanged. The same tokens also serve to recognise a source that is a lone table name.
 */
#include "platform/dao/AccessSql.h"

#include <QStringList>

#include <vector>

namespace dao {

using namespace Qt::Literals::StringLiterals;

namespace {

struct Token {
    enum Kind { Word, QuotedName, Text, Number, Symbol };
    Kind kind;
    qsizetype begin;
    qsizetype end; // one past the last character
};

bool IsWordChar(QChar c)
{
    // Everything from 0x80 up counts as part of a word, including each half of a surrogate pair,
    // so unquoted names in any script stay in one token.
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

// Splits a statement into tokens; whitespace and comments are dropped.
std::vector<Token> Tokenize(const UnicodeString& sql)
{
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(u"*/", i + 2);
            // A comment that is never closed swallows the rest of the statement.
            i = close < 0 ? n : close + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar closing = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == closing) {
                    // 'it''s' is therefore one token. Brackets have no such doubling: the first ]
                    // ends the name.
                    if (closing != u']' && j + 1 < n && sql[j + 1] == closing) {
                        j += 2; // a doubled quote stands for itself
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end of the text, so a quoted token may lack its
            // closing character; Name allows for that.
            const qsizetype end = j < n ? j + 1 : n;
            tokens.push_back({c == u'\'' ? Token::Text : Token::QuotedName, i, end});
            i = end;
        } else if (c.isDigit()) {
            // Digits are tested before word characters, which would also accept them. 12.5 and 1e5
            // each become one Number, and so does 2nd, which therefore does not count as a name.
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'.'))
                ++j;
            tokens.push_back({Token::Number, i, j});
            i = j;
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(sql[j]))
                ++j;
            tokens.push_back({Token::Word, i, j});
            i = j;
        } else {
            tokens.push_back({Token::Symbol, i, i + 1});
            ++i;
        }
    }
    return tokens;
}

// Keeps a reference to the statement, so the string must outlive this object and stay unchanged.
// IsWord, IsSymbol and IsName answer false past the end, which lets callers look ahead freely;
// operator[], Text and Name need a valid index.
class Tokens {
public:
    explicit Tokens(const UnicodeString& sql) : sql_(sql), tokens_(Tokenize(sql)) {}

    qsizetype size() const { return static_cast<qsizetype>(tokens_.size()); }
    const Token& operator[](qsizetype i) const { return tokens_[static_cast<size_t>(i)]; }
    QStringView Text(qsizetype i) const
    {
        const Token& t = (*this)[i];
        return QStringView(sql_).mid(t.begin, t.end - t.begin);
    }
    bool IsWord(qsizetype i, QStringView word) const
    {
        // Only unquoted words match, so a table called [FROM] is not taken for the keyword.
        return i < size() && (*this)[i].kind == Token::Word && Text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(qsizetype i, QChar symbol) const
    {
        return i < size() && (*this)[i].kind == Token::Symbol && sql_[(*this)[i].begin] == symbol;
    }
    bool IsName(qsizetype i) const
    {
        return i < size() && ((*this)[i].kind == Token::Word || (*this)[i].kind == Token::QuotedName);
    }
    // The name a token stands for, without its quotes.
    UnicodeString Name(qsizetype i) const
    {
        const QStringView text = Text(i);
        if ((*this)[i].kind != Token::QuotedName)
            return text.toString();
        const QChar open = text.front();
        const QChar close = open == u'[' ? QChar(u']') : open;
        QStringView inner = text.mid(1);
        if (inner.endsWith(close))
            inner.chop(1);
        UnicodeString name = inner.toString();
        // Doubled quotes become single again: "a""b" names a"b. Bracketed names are left as they
        // are.
        if (open != u'[')
            name.replace(UnicodeString(2, close), UnicodeString(close));
        return name;
    }

private:
    const UnicodeString& sql_;
    std::vector<Token> tokens_;
};

enum class TypeGroup { Other, Text, Memo };

TypeGroup GroupOf(QStringView typeWord)
{
    static const QStringList memo = {u"MEMO"_s, u"LONGTEXT"_s, u"LONGCHAR"_s, u"NOTE"_s, u"NTEXT"_s};
    static const QStringList text = {u"TEXT"_s,   u"VARCHAR"_s,  u"CHAR"_s,     u"CHARACTER"_s,
                                     u"STRING"_s, u"NVARCHAR"_s, u"NCHAR"_s,    u"ALPHANUMERIC"_s};
    const UnicodeString upper = typeWord.toString().toUpper();
    if (memo.contains(upper))
        return TypeGroup::Memo;
    if (text.contains(upper))
        return TypeGroup::Text;
    return TypeGroup::Other;
}

// Replaces the half-open range from begin to end of the original text; equal positions make a pure
// insertion.
struct Edit {
    qsizetype begin;
    qsizetype end;
    UnicodeString replacement;
};

// One column definition from token `first` up to (not including) `last`.
void EditColumnDefinition(const Tokens& t, qsizetype first, qsizetype last, std::vector<Edit>& edits)
{
    static const QStringList constraints = {u"CONSTRAINT"_s, u"PRIMARY"_s, u"UNIQUE"_s, u"CHECK"_s,
                                            u"FOREIGN"_s};
    if (first >= last || !t.IsName(first))
        return;
    // Table constraints stand in the same list as columns. Only an unquoted word counts, so a
    // column named [Check] is still treated as a column.
    if (t[first].kind == Token::Word && constraints.contains(t.Text(first).toString().toUpper()))
        return;
    const qsizetype typeAt = first + 1;
    if (typeAt >= last || t[typeAt].kind != Token::Word)
        return;
    const TypeGroup group = GroupOf(t.Text(typeAt));
    if (group == TypeGroup::Other)
        return;
    for (qsizetype i = typeAt + 1; i < last; ++i) {
        if (t.IsWord(i, u"COLLATE"))
            return; // the statement chose its own comparison
    }
    // A memo keeps its name but must not get numeric affinity: "0012" stays "0012".
    if (group == TypeGroup::Memo)
        edits.push_back({t[typeAt].begin, t[typeAt].end, t.Text(typeAt).toString() + u" TEXT"_s});
    // A length in brackets belongs to the type, so the collation goes after it: VARCHAR(50) NOT
    // NULL becomes VARCHAR(50) COLLATE NOCASE NOT NULL. Without a closing bracket it goes right
    // after the type word.
    qsizetype typeEnd = typeAt;
    if (t.IsSymbol(typeAt + 1, u'(')) {
        qsizetype j = typeAt + 1;
        while (j < last && !t.IsSymbol(j, u')'))
            ++j;
        typeEnd = j < last ? j : typeAt;
    }
    // This must come after the memo edit in the list. Applied from the back, it is inserted first
    // and gives MEMO TEXT COLLATE NOCASE; the other way round it would land inside the
    // replacement.
    edits.push_back({t[typeEnd].end, t[typeEnd].end, u" COLLATE NOCASE"_s});
}

// Splits the bracketed list at commas of depth 1, so the commas in DECIMAL(10,2) or PRIMARY KEY
// (a, b) do not end a definition. The last definition ends at the closing bracket. A statement
// without a list gets no edits.
void EditCreateTable(const Tokens& t, std::vector<Edit>& edits)
{
    qsizetype i = 2;
    while (i < t.size() && !t.IsSymbol(i, u'('))
        ++i;
    int depth = 0;
    qsizetype start = i + 1;
    for (; i < t.size(); ++i) {
        if (t.IsSymbol(i, u'(')) {
            ++depth;
        } else if (t.IsSymbol(i, u')')) {
            if (--depth == 0) {
                EditColumnDefinition(t, start, i, edits);
                return;
            }
        } else if (depth == 1 && t.IsSymbol(i, u',')) {
            EditColumnDefinition(t, start, i, edits);
            start = i + 1;
        }
    }
}

// Needs the edits in ascending order and without overlap, as the functions above append them.
UnicodeString Apply(const UnicodeString& sql, std::vector<Edit> edits)
{
    UnicodeString out = sql;
    // From the back, so earlier positions stay valid.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it)
        out.replace(it->begin, it->end - it->begin, it->replacement);
    return out;
}

} // namespace

TranslatedStatement TranslateAccessSql(const UnicodeString& sql)
{
    const Tokens t(sql);
    TranslatedStatement result;
    result.Sql = sql;
    std::vector<Edit> edits;
    if (t.IsWord(0, u"DELETE") && t.IsSymbol(1, u'*') && t.IsWord(2, u"FROM")) {
        // The cut runs from the star to the start of FROM, taking the space between: DELETE * FROM
        // T becomes DELETE FROM T.
        edits.push_back({t[1].begin, t[2].begin, UnicodeString()});
    } else if (t.IsWord(0, u"CREATE") && t.IsWord(1, u"TABLE")) {
        EditCreateTable(t, edits);
    } else if (t.IsWord(0, u"ALTER") && t.IsWord(1, u"TABLE") && t.IsName(2)) {
        // Sql keeps the original text in this case, so a caller has to check ChangesNothing before
        // running it.
        if (t.IsWord(3, u"ALTER") && t.IsWord(4, u"COLUMN")) {
            // SQLite keeps no column type to change; the values stay as they are.
            result.ChangesNothing = true;
            result.Table = t.Name(2);
        } else if (t.IsWord(3, u"ADD")) {
            // COLUMN is optional, so the definition starts at token 5 or 4 and takes in the rest
            // of the statement. ADD CONSTRAINT also comes this way and is left alone as a
            // constraint.
            const qsizetype first = t.IsWord(4, u"COLUMN") ? 5 : 4;
            EditColumnDefinition(t, first, t.size(), edits);
        }
    }
    result.Sql = Apply(sql, std::move(edits));
    return result;
}

UnicodeString BareTableName(const UnicodeString& sql)
{
    const Tokens t(sql);
    // Spaces and comments around the name do not count, but a trailing semicolon is a second token
    // and gives an empty result.
    if (t.size() != 1 || !t.IsName(0))
        return UnicodeString();
    // A lone SELECT is a keyword, while [Select] in brackets is accepted as a table.
    if (t[0].kind == Token::Word && t.Text(0).compare(u"SELECT", Qt::CaseInsensitive) == 0)
        return UnicodeString();
    return t.Name(0);
}

UnicodeString QuoteIdentifier(const UnicodeString& name)
{
    UnicodeString quoted = name;
    // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b", which Name
    // reads back as a"b.
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace dao
