#pragma once
// The settings file over one key of the current user's settings: a section is a subkey
// of that key, a value a named value inside it. Strings are string values, integers
// 32-bit numbers (or decimal text where a string value is already stored), booleans
// the strings "0" and "1", floating-point numbers 8-byte binary values.
// A missing value reads as the default given; a value of another type raises.
#include "platform/registry/RegistryStore.h"
#include "platform/registry/ValueChanges.h"
#include "platform/vcl/UnicodeString.h"

#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

class TRegistryIniFile {
public:
    // Where the writes of a settings file may go. A root whose sections are records that are
    // made and removed whole (a project's section) takes writes into a record, or into a key
    // below it, only while the record is there, judged on the file under the store's lock: a
    // write into a record another copy removed meanwhile writes nothing, rather than making
    // the record again without what made it one.
    enum class SectionWrites { Anywhere, OnlyIntoExistingSections };

    // Opens the key (below HKEY_CURRENT_USER), creating it when it is missing; when it
    // cannot be created, reads give their defaults and writes raise.
    explicit TRegistryIniFile(QStringView keyPath, SectionWrites writes = SectionWrites::Anywhere);
    virtual ~TRegistryIniFile();
    TRegistryIniFile(const TRegistryIniFile&) = delete;
    TRegistryIniFile& operator=(const TRegistryIniFile&) = delete;

    const UnicodeString& FileName() const { return root_; }

    UnicodeString ReadString(QStringView section, QStringView ident, QStringView def) const;
    void WriteString(QStringView section, QStringView ident, QStringView value);
    int ReadInteger(QStringView section, QStringView ident, int def) const;
    void WriteInteger(QStringView section, QStringView ident, int value);
    bool ReadBool(QStringView section, QStringView ident, bool def) const;
    void WriteBool(QStringView section, QStringView ident, bool value);
    double ReadFloat(QStringView section, QStringView ident, double def) const;
    void WriteFloat(QStringView section, QStringView ident, double value);

    // The value names of a section (the list is emptied first).
    void ReadSection(QStringView section, QStringList& idents) const;
    // The sections of the key (the list is emptied first).
    void ReadSections(QStringList& sections) const;
    bool SectionExists(QStringView section) const;
    bool ValueExists(QStringView section, QStringView ident) const;
    // Deletes the section with its values and subkeys; nothing when it is missing. Whether it
    // was there to delete, judged under the store's lock.
    bool EraseSection(QStringView section);
    // The section emptied and given these string values (name, text), in one write: when the
    // write fails, raising, the section keeps what it held.
    void ReplaceSection(QStringView section, const std::vector<std::pair<QString, QString>>& values);
    // The same with values of any kind (integers beside texts).
    void ReplaceSection(QStringView section, const std::vector<registry::NamedValue>& values);
    // Several values of a section written in one change of the file, on the file as it is under
    // the lock: `values` are set (an integer where text is stored stays text, as WriteInteger
    // writes it), `whereMissing` only where the section holds no value of that name; every
    // other value keeps what the file holds, whoever stored it. A file that holds all of them
    // already is left as it is.
    void WriteValues(QStringView section, const std::vector<registry::NamedValue>& values,
                     const std::vector<registry::NamedValue>& whereMissing = {});
    // The same with values to delete, as registry::ChangesFrom gives them: what a window changed
    // since it read the section, written in one change onto what the file holds under the lock.
    void WriteChanges(QStringView section, const registry::ValueChanges& changes);
    // A change of the section (with its subkeys) decided on the file as it is under the lock
    // (RegistryStore::ChangeKey): `change` answers whether it changed the key. The section is
    // made when it is missing, except a record of a root that takes writes only into existing
    // sections: then `change` is not called and nothing is written. The empty section is the
    // root itself.
    void ChangeSection(QStringView section, const std::function<bool(registry::RegKey&)>& change);
    // Deletes one value; nothing when it is missing.
    void DeleteKey(QStringView section, QStringView ident);

private:
    QString SectionPath(QStringView section) const;
    std::optional<registry::RegValue> Read(QStringView section, QStringView ident) const;

    registry::RegistryStore& store_;
    UnicodeString root_;
    SectionWrites writes_;
};

namespace registry {
// Text to integer as the settings file reads it: leading blanks, a sign, decimal digits
// or "$"/"0x" hexadecimal; anything else gives nothing.
std::optional<int> TextToInteger(QStringView text);
// A floating-point number as the settings file stores it (TRegistryIniFile::WriteFloat).
RegValue FloatValue(double value);
} // namespace registry
