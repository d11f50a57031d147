#pragma once
// The text form of the settings: the registry editor's export format (a header line,
// then "[HKEY_CURRENT_USER\...]" key lines each followed by its "name"=data lines).
// Data is "text" (with \\ and \" escaped; \n and \r stand for line breaks so that a
// value never spans lines), dword:8 hex digits, or hex:bytes separated by commas.
// Import files may also delete: "[-path]" removes a key, "name"=- a value.
#include "platform/registry/RegKey.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace registry {

inline constexpr char16_t kHiveName[] = u"HKEY_CURRENT_USER";
inline constexpr char16_t kRegTextHeader[] = u"Windows Registry Editor Version 5.00";
// Our files end with this comment line, so a file cut short is told from a whole one.
inline constexpr char16_t kRegTextEndMark[] = u"; end of settings";

// One change a text asks for; key paths are below HKEY_CURRENT_USER.
struct RegEdit {
    enum class Kind { CreateKey, DeleteKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    QString keyPath;
    QString name;
    RegValue value;
};

struct ParsedRegText {
    bool ok = false;
    int errorLine = 0; // 1-based, when not ok
    bool endMark = false;
    std::vector<RegEdit> edits;
};

// UTF-8 (with or without a byte-order mark) or UTF-16 with its mark; nothing when the
// bytes are not valid text.
std::optional<QString> DecodeRegText(const QByteArray& bytes);

ParsedRegText ParseRegText(const QString& text);

void ApplyRegEdits(RegKey& hive, const std::vector<RegEdit>& edits);

// The header, the key at keyPath (its path below the hive as it is to be written) with
// all its subkeys, and the end mark.
QString WriteRegText(const RegKey& key, const QString& keyPath);
// Takes the next piece of a text in UTF-8; false when it could not be written.
using TextSink = std::function<bool(const QByteArray&)>;
// The same for every key below the hive, in UTF-8, handed to `write` piece by piece until it
// refuses one (false then). The lines of a key that did not change since it was last written
// so are its kept ones (RegKey::SavedLines); those of the others are made and kept.
bool WriteHiveText(const RegKey& hive, const TextSink& write);

} // namespace registry
