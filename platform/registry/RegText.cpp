/*
 * Turns registry text into changes of a key tree and a key tree back into text. For reading,
 * DecodeRegText makes text of the bytes, ParseRegText turns it into a list of edits, and
 * ApplyRegEdits carries them out on a tree; because the edits are gathered first, a text with a
 * bad line yields none to apply. For writing, WriteRegText builds one string for a key and all
 * below it, while WriteHiveText hands a sink one piece per key and reuses the lines kept in
 * unchanged keys. Both put the header first and the end mark last.
 */
#include "platform/registry/RegText.h"

#include <algorithm>

#include <QList>
#include <QStringDecoder>
#include <QStringList>

namespace registry {

namespace {

// The counterpart of ReadQuoted: a"b becomes a\"b. Line breaks must be escaped because the parser
// splits the text into lines before it looks at quotes.
QString Escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QString DataText(const RegValue& value)
{
    switch (value.kind) {
    case ValueKind::String:
        return u'"' + Escaped(value.text) + u'"';
    case ValueKind::DWord:
        // Padded to eight digits, as ReadDWord accepts no other length: 255 gives dword:000000ff.
        return QStringLiteral("dword:%1").arg(value.dword, 8, 16, QChar(u'0'));
    case ValueKind::Binary:
        // The bytes 1 and 255 give hex:01,ff; no bytes give a bare hex:, which ReadHex takes as an
        // empty value.
        return QStringLiteral("hex:") + QString::fromLatin1(value.bytes.toHex(','));
    }
    return {};
}

// Text appended in place: a store of thousands of keys is written whole after each reading of
// the file, so no value makes temporaries of its own, and a text without a character to escape
// goes in whole.
void AppendQuoted(QString& out, const QString& text)
{
    out += u'"';
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\\' || c == u'"' || c == u'\n' || c == u'\r';
    });
    if (plain)
        out += text;
    else
        out += Escaped(text);
    out += u'"';
}

// Room for `extra` more characters, growing by doubling: QString's own append grows a long
// text by little more than asked, copying it again and again.
void Room(QString& out, qsizetype extra)
{
    // With 100 characters in a capacity of 100 and 10 more to come, it reserves 200 and not 110.
    if (out.capacity() - out.size() < extra)
        out.reserve(std::max(out.size() + extra, 2 * out.capacity()));
}

// A key's own lines: its key line, its values and the blank line after them.
void WriteKeyLines(QString& out, const RegKey& key, QStringView path)
{
    Room(out, path.size() + 64);
    out += u'[';
    out += QStringView(kHiveName);
    if (!path.isEmpty()) {
        out += u'\\';
        out += path;
    }
    out += QStringView(u"]\n");
    for (const NamedValue& v : key.Values()) {
        // An estimate, not a bound: escapes and the commas between bytes can take more, and the
        // appends then grow the text themselves.
        Room(out, v.name.size() + v.value.text.size() + 2 * v.value.bytes.size() + 32);
        if (v.name.isEmpty())
            out += u'@';
        else
            AppendQuoted(out, v.name);
        out += u'=';
        if (v.value.kind == ValueKind::String)
            AppendQuoted(out, v.value.text);
        else
            out += DataText(v.value);
        out += u'\n';
    }
    out += u'\n';
}

// An empty path stands for the hive itself, so its subkeys' paths start without a backslash.
void WriteKey(QString& out, const RegKey& key, const QString& path)
{
    WriteKeyLines(out, key, path);
    for (const RegKey& sub : key.SubKeys())
        WriteKey(out, sub, path.isEmpty() ? sub.Name() : path + u'\\' + sub.Name());
}

// The key's lines as last saved, made again only when it changed since, then its subkeys';
// `path` is the key's own and is given back as it came.
bool WriteKeyKept(const RegKey& key, QString& path, const TextSink& write)
{
    // Empty can mean "not kept" because even a key without values has its key line. The kept lines
    // contain the path, which is sound only as long as a key stays under the same parent and name.
    if (key.SavedLines().isEmpty()) {
        QString lines;
        WriteKeyLines(lines, key, path);
        key.KeepSavedLines(lines.toUtf8());
    }
    if (!write(key.SavedLines()))
        return false;
    // One buffer serves the whole walk: at A the length is 1, the path grows to A\B for the subkey
    // and is cut back to A, also when the write failed.
    const qsizetype length = path.size();
    for (const RegKey& sub : key.SubKeys()) {
        if (length > 0)
            path += u'\\';
        path += sub.Name();
        const bool written = WriteKeyKept(sub, path, write);
        path.truncate(length);
        if (!written)
            return false;
    }
    return true;
}

QString Header()
{
    return QString::fromUtf16(kRegTextHeader) + QStringLiteral("\n\n");
}

QString EndMark()
{
    return QString::fromUtf16(kRegTextEndMark) + u'\n';
}

// Reads a quoted text starting at pos (on the opening quote); pos ends after the closing one.
std::optional<QString> ReadQuoted(QStringView line, qsizetype& pos)
{
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            return out;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash at the very end of the line escapes nothing, so the text counts as unclosed.
        if (++pos >= line.size())
            return std::nullopt;
        switch (line[pos].unicode()) {
        case u'\\': out += u'\\'; break;
        case u'"': out += u'"'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        // A hand-written path such as c:\tv_backup keeps its backslash.
        default: out += u'\\'; out += line[pos];
        }
    }
    return std::nullopt;
}

// An empty text passes, so the callers check the length as well.
bool IsHex(QStringView text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

std::optional<RegValue> ReadDWord(QStringView data)
{
    // Exactly eight hex digits always fit in 32 bits, so the conversion cannot overflow.
    if (data.size() != 8 || !IsHex(data))
        return std::nullopt;
    return RegValue::DWord(data.toString().toUInt(nullptr, 16));
}

std::optional<RegValue> ReadHex(QStringView data)
{
    QByteArray bytes;
    if (data.trimmed().isEmpty())
        return RegValue::Binary(bytes);
    for (const QStringView part : data.split(u',')) {
        const QStringView byte = part.trimmed();
        // Each byte needs both digits, and a trailing comma leaves an empty part that is refused:
        // "01, ff" is read, "1,ff" and "01," are not.
        if (byte.size() != 2 || !IsHex(byte))
            return std::nullopt;
        bytes.append(static_cast<char>(byte.toString().toUInt(nullptr, 16)));
    }
    return RegValue::Binary(bytes);
}

// A key line's path below the hive; nothing when it names another hive.
std::optional<QString> KeyPathOf(QStringView inner)
{
    const qsizetype slash = inner.indexOf(u'\\');
    const QStringView hive = slash < 0 ? inner : inner.left(slash);
    // The hive's name is compared without regard to case; a line naming the hive alone gives an
    // empty path.
    if (FoldName(hive) != FoldName(kHiveName))
        return std::nullopt;
    return slash < 0 ? QString() : inner.mid(slash + 1).toString();
}

} // namespace

std::optional<QString> DecodeRegText(const QByteArray& bytes)
{
    auto encoding = QStringConverter::encodingForData(bytes);
    // Bytes whose encoding cannot be told from their start are read as UTF-8.
    if (!encoding)
        encoding = QStringConverter::Utf8;
    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A byte order mark left in the text would keep the first line from matching the header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Goes line by line: the header must come before any key line, and a key line before any value.
// Blank lines and comments may stand anywhere ahead of the end mark, even before the header. A
// text without an end mark still parses, with endMark false to tell the caller.
ParsedRegText ParseRegText(const QString& text)
{
    ParsedRegText result;
    const QStringList lines = text.split(u'\n');
    bool headerSeen = false;
    bool inKey = false; // false before the first key line and after a deleting one
    QString keyPath;
    // Gives a line number counted from 1 and drops the edits gathered so far, so a failed parse
    // never returns half of its changes.
    auto fail = [&](qsizetype index) {
        result.ok = false;
        result.errorLine = static_cast<int>(index) + 1;
        result.edits.clear();
        return result;
    };

    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return that a CRLF line end leaves after the split.
        QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        if (result.endMark)
            return fail(i); // nothing may follow the end
        if (line.startsWith(u';')) {
            // The end mark is itself a comment line, so it is recognised here and not among the
            // keys.
            result.endMark = line == QStringView(kRegTextEndMark);
            continue;
        }
        if (!headerSeen) {
            if (line != QStringView(kRegTextHeader) && line != u"REGEDIT4")
                return fail(i);
            headerSeen = true;
            continue;
        }
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return fail(i);
            QStringView inner = QStringView(line).mid(1, line.size() - 2);
            const bool remove = inner.startsWith(u'-');
            if (remove)
                inner = inner.mid(1);
            const std::optional<QString> path = KeyPathOf(inner);
            if (!path)
                return fail(i);
            keyPath = *path;
            // A value line straight after a deleted key has no key to go to and fails.
            inKey = !remove;
            result.edits.push_back({remove ? RegEdit::Kind::DeleteKey : RegEdit::Kind::CreateKey, keyPath, {}, {}});
            continue;
        }
        if (!inKey)
            return fail(i);

        qsizetype pos = 0;
        QString name;
        if (line.startsWith(u'@')) {
            pos = 1;
        } else {
            const std::optional<QString> quoted = ReadQuoted(line, pos);
            if (!quoted)
                return fail(i);
            name = *quoted;
        }
        QStringView rest = QStringView(line).mid(pos).trimmed();
        if (!rest.startsWith(u'='))
            return fail(i);
        rest = rest.mid(1).trimmed();

        std::optional<RegValue> value;
        // Only a bare dash deletes the value; a string consisting of a dash comes in quotes.
        if (rest == u"-") {
            result.edits.push_back({RegEdit::Kind::DeleteValue, keyPath, name, {}});
            continue;
        }
        if (rest.startsWith(u'"')) {
            qsizetype at = 0;
            const std::optional<QString> data = ReadQuoted(rest, at);
            // Anything but blanks after the closing quote leaves `value` unset, and the line fails
            // below.
            if (data && rest.mid(at).trimmed().isEmpty())
                value = RegValue::String(*data);
        } else if (rest.startsWith(u"dword:", Qt::CaseInsensitive)) {
            value = ReadDWord(rest.mid(6));
        } else if (rest.startsWith(u"hex:", Qt::CaseInsensitive)) {
            QString data = rest.mid(4).toString();
            // Long byte lists go on over lines that end in a backslash.
            while (data.endsWith(u'\\') && i + 1 < lines.size()) {
                // "01,02,\" followed by "03" becomes "01,02,03". Moving `i` on keeps the outer
                // loop from reading the joined line again, and an error is then reported at the
                // last line joined.
                data.chop(1);
                data += lines[++i].trimmed();
            }
            value = ReadHex(data);
        }
        if (!value)
            return fail(i);
        result.edits.push_back({RegEdit::Kind::SetValue, keyPath, name, *value});
    }
    if (!headerSeen)
        return fail(lines.size() - 1);
    result.ok = true;
    return result;
}

// The order of the edits counts: deleting a key and then creating it leaves it empty, whereas
// creating one that exists changes nothing. Deleting a value looks its key up without creating it.
void ApplyRegEdits(RegKey& hive, const std::vector<RegEdit>& edits)
{
    for (const RegEdit& e : edits) {
        switch (e.kind) {
        case RegEdit::Kind::CreateKey: hive.PathOrCreate(e.keyPath); break;
        case RegEdit::Kind::DeleteKey: hive.RemovePath(e.keyPath); break;
        case RegEdit::Kind::SetValue: hive.PathOrCreate(e.keyPath).SetValue(e.name, e.value); break;
        case RegEdit::Kind::DeleteValue:
            if (RegKey* key = hive.FindPath(e.keyPath))
                key->RemoveValue(e.name);
            break;
        }
    }
}

// Makes all lines anew and leaves the kept ones alone, because `keyPath` is the caller's choice
// and the kept lines carry the path they were saved under.
QString WriteRegText(const RegKey& key, const QString& keyPath)
{
    QString out = Header();
    WriteKey(out, key, keyPath);
    return out + EndMark();
}

// Writes the subkeys of the hive, each with its subtree, and stops at the first piece the sink
// refuses. As the end mark goes last, a text cut off before it parses with endMark false.
bool WriteHiveText(const RegKey& hive, const TextSink& write)
{
    if (!write(Header().toUtf8()))
        return false;
    QString path;
    for (const RegKey& sub : hive.SubKeys()) {
        path = sub.Name();
        if (!WriteKeyKept(sub, path, write))
            return false;
    }
    return write(EndMark().toUtf8());
}

} // namespace registry
