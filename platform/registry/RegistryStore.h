#pragma once
// The current user's settings, standing where the registry stood: a key tree kept in
// one text file (the registry editor's export form). Every change is made under a lock
// file, on a fresh reading of the file, and saved by an atomic replace, so that two
// running copies of the program never lose each other's values. Reads see the file as
// it is now: it is read again whenever it has changed since the last look.
//
// The file is readable by its owner only, as the user's registry is.
//
// A store file that cannot be read or is damaged is renamed aside (never overwritten);
// the store goes on with what it had (the defaults, at start) and says so once.
#include "platform/registry/RegKey.h"
#include "platform/vcl/Exception.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace registry {

// A settings write that failed.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class RegistryStore {
public:
    // Key paths are below HKEY_CURRENT_USER ("Software\Orvane\Tavrel\Items"); a leading
    // "HKEY_CURRENT_USER\" or "HKCU\" is accepted too.
    explicit RegistryStore(const QString& filePath);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    const QString& FilePath() const { return filePath_; }

    bool KeyExists(QStringView keyPath);
    std::optional<RegValue> ReadValue(QStringView keyPath, QStringView name);
    QStringList ValueNames(QStringView keyPath); // in creation order; empty for a missing key
    QStringList SubKeyNames(QStringView keyPath);

    // Writes raise ERegistryException when the file cannot be locked or saved. A value the
    // file holds already, as it stands, leaves the file as it is.
    void CreateKey(QStringView keyPath);
    void WriteValue(QStringView keyPath, QStringView name, const RegValue& value);
    bool DeleteValue(QStringView keyPath, QStringView name);
    bool DeleteKey(QStringView keyPath); // with all its subkeys
    // Deletes the key with its subkeys and makes it again with these values, in one save:
    // when the save fails the key keeps what it held.
    void ReplaceKey(QStringView keyPath, const std::vector<NamedValue>& values);
    // Several keys written in one change of the file (one lock, one save): each key replaced
    // (emptied first) or only given the values; the file holds all of them or none.
    struct KeyWrite {
        QString keyPath;
        std::vector<NamedValue> values;
        bool replace = false;
    };
    void WriteKeys(const std::vector<KeyWrite>& writes);
    // A change decided on the key as the file holds it now: under the lock, on the file read
    // again when another copy changed it, `change` is handed the key (created when missing) and
    // the file is saved when it answers true. A copy that writes only what it changed, onto what
    // another copy stored meanwhile, decides here.
    void ChangeKey(QStringView keyPath, const std::function<bool(RegKey& key)>& change);

    // Writes the key with all its subkeys to a file in the export form; false when the
    // key does not exist or the file cannot be written.
    bool ExportKey(QStringView keyPath, const QString& file);
    // Applies a file in the export form (keys created, values set, deletions done);
    // false, changing nothing, when the file cannot be read, is not in that form or
    // names another hive. Raises like a write when the store cannot be saved.
    bool ImportFile(const QString& file);

    // Why the latest write failed: what could not be done and, below it, the file's or the
    // lock's error. It is also the message of the exception raised, and it is reported
    // (vcl::ReportFailure). Kept until the next failure.
    const QString& LastError() const { return lastError_; }

    // Where a damaged store file was put aside, once one was; empty otherwise.
    const QString& KeptAsidePath() const { return keptAside_; }

private:
    struct FileStamp;

    void Refresh();
    bool LoadWhole(); // false, holding what it held, when the file is damaged
    void LoadLocked();
    void Remember(const FileStamp& stamp);
    QString LockPath() const;
    bool KeepAside();
    void NotifyDamage();
    void Update(const std::function<bool(RegKey&)>& change);
    void Save();
    [[noreturn]] void Fail(const QString& what, const QString& reason);

    QString filePath_;
    RegKey hive_;
    std::unique_ptr<FileStamp> stamp_;
    bool stale_ = false;   // the file must be read again whatever its stamp
    bool blocked_ = false; // a damaged file could not be moved: never write over it
    QString keptAside_;
    bool damageToTell_ = false;
    bool told_ = false;
    QString lastError_;
};

// The file the program keeps its settings in: "settings.reg" in the folder
// Orvane/Tavrel of the user's configuration folder.
QString DefaultStoreFile();

// The store that the settings classes use: the default file unless a test chose another.
RegistryStore& CurrentStore();
// Points CurrentStore() at another file (an empty path: the default again). No settings
// file object may be open while it changes.
void UseStoreFile(const QString& filePath);

// For tests: CurrentStore() uses the given file while this object lives, and the file it used
// before afterwards, so that these nest.
class ScopedStoreFile {
public:
    explicit ScopedStoreFile(const QString& filePath) : previous_(CurrentStore().FilePath())
    {
        UseStoreFile(filePath);
    }
    ~ScopedStoreFile() { UseStoreFile(previous_); }
    ScopedStoreFile(const ScopedStoreFile&) = delete;
    ScopedStoreFile& operator=(const ScopedStoreFile&) = delete;

private:
    QString previous_;
};

// How long a change waits for one holder of the lock that does not let go, 10 s; the wait
// starts again whenever the lock changes hands. Answers the wait before: for tests, which
// need not wait so long.
std::chrono::milliseconds SetLockWait(std::chrono::milliseconds wait);

// How a damaged store file is reported (keptAs is empty when it could not be moved);
// the default shows a warning box.
using DamageNotifier = std::function<void(const QString& storeFile, const QString& keptAs)>;
DamageNotifier SetDamageNotifier(DamageNotifier notifier);

} // namespace registry
