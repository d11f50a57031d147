/*
 * Keeps the settings as a tree in memory that mirrors one text file, which several running copies
 * of the program may share. Reads go through Refresh, which loads the file again only when its
 * stamp has changed. Writes go through Update, which takes the lock, catches up with the file,
 * lets a function change the tree and saves the whole of it if that function says so. A damaged
 * file is moved aside, or blocks writing when it cannot be moved, and the user is told once the
 * lock is released. CurrentStore hands out the one store in use, made when first asked for.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/registry/RegText.h"
#include "platform/registry/StoreLock.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

#include <atomic>
#include <utility>

namespace registry {

namespace {

// The hive always holds SOFTWARE, spelled as the system spells it, so exported key
// lines read "HKEY_CURRENT_USER\SOFTWARE\...".
RegKey FreshHive()
{
    RegKey hive(QString::fromUtf16(kHiveName));
    hive.SubKeyOrCreate(u"SOFTWARE");
    return hive;
}

// Accepts a path with the long or the short hive name, in any case, or with none:
// "hkcu\Software\X" gives "Software\X". The hive name alone gives the empty path, which stands for
// the hive itself.
QString BelowHive(QStringView keyPath)
{
    for (const QStringView prefix : {QStringView(u"HKEY_CURRENT_USER\\"), QStringView(u"HKCU\\")})
        if (keyPath.startsWith(prefix, Qt::CaseInsensitive))
            return keyPath.mid(prefix.size()).toString();
    if (keyPath.compare(QStringView(kHiveName), Qt::CaseInsensitive) == 0 ||
        keyPath.compare(u"HKCU", Qt::CaseInsensitive) == 0)
        return {};
    return keyPath.toString();
}

// The path of a key as stored, each name in the spelling it was created with.
QString StoredPath(const RegKey& hive, QStringView keyPath)
{
    // A name that is not found gives an empty path, the same as the hive's own. ExportKey
    // therefore calls this only once it has found the key.
    QStringList names;
    const RegKey* key = &hive;
    for (const QString& part : SplitKeyPath(keyPath)) {
        key = key->FindSubKey(part);
        if (!key)
            return {};
        names << key->Name();
    }
    return names.join(u'\\');
}

// How long one holder of the lock may keep it before a change gives up.
std::atomic<int>& LockWaitMs()
{
    // In milliseconds, so ten seconds unless SetLockWait changes it.
    static std::atomic<int> wait{10000};
    return wait;
}

DamageNotifier& CurrentDamageNotifier()
{
    // An empty keptAs means the damaged file could not be moved aside. The message then warns that
    // changes are not saved; otherwise it names where the old file is kept.
    static DamageNotifier notifier = [](const QString& storeFile, const QString& keptAs) {
        vcl::ShowMessageBox({nullptr,
                             keptAs.isEmpty()
                                 ? vcl::Format(u"設定ファイル[%s]が壊れているため読み込めませんでした。\n"
                                               u"既定の設定で続けます。設定の変更は保存されません。",
                                               storeFile)
                                 : vcl::Format(u"設定ファイル[%s]が壊れているため読み込めませんでした。\n"
                                               u"元のファイルは[%s]として残し、既定の設定で続けます。",
                                               storeFile, keptAs),
                             QStringLiteral("Tavrel"), vcl::MB_ICONEXCLAMATION, {}, {}});
    };
    return notifier;
}

std::unique_ptr<RegistryStore>& StoreHeld()
{
    static std::unique_ptr<RegistryStore> store;
    return store;
}

} // namespace

// What the file looked like when it was last read; a replace by another copy changes it.
struct RegistryStore::FileStamp {
    // These defaults stand for a missing file. Of gives the same when stat fails, so a file that
    // stays missing compares as unchanged.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp Of(const QString& path)
    {
        FileStamp s;
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return s;
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        s.changed = st.st_ctim;
        return s;
    }

    bool operator==(const FileStamp& o) const
    {
        // All the fields count: a file rewritten with the same size and its modification time set
        // back still differs in its change time, which the system sets itself.
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

namespace {

struct FileRead {
    bool damaged = false;
    RegKey hive;
};

// A missing file is not damaged and gives the defaults. With damaged set, the hive returned is
// only the fresh one and must not replace what the store holds.
FileRead ReadStoreFile(const QString& path)
{
    FileRead r{false, FreshHive()};
    QFile file(path);
    if (!file.exists())
        return r;
    // A file that is there but cannot be opened counts as damaged, so that its settings are not
    // taken for absent and saved over.
    if (!file.open(QIODevice::ReadOnly)) {
        r.damaged = true;
        return r;
    }
    const std::optional<QString> text = DecodeRegText(file.readAll());
    // Bytes that are no valid text give a default result, whose ok is false, and so take the same
    // way out as a text that does not parse.
    const ParsedRegText parsed = text ? ParseRegText(*text) : ParsedRegText{};
    // Only a whole file ends with the mark: one cut short is damaged.
    if (!parsed.ok || !parsed.endMark) {
        r.damaged = true;
        return r;
    }
    ApplyRegEdits(r.hive, parsed.edits);
    return r;
}

} // namespace

// Nothing is read yet. The stamp starts as that of a missing file, so an existing file is seen as
// changed and loaded at the first read or write, and for a missing one the fresh hive is already
// right.
RegistryStore::RegistryStore(const QString& filePath)
    : filePath_(filePath), hive_(FreshHive()), stamp_(std::make_unique<FileStamp>())
{
}

// Defined here because deleting the stamp needs FileStamp to be a complete type.
RegistryStore::~RegistryStore() = default;

void RegistryStore::Refresh()
{
    const FileStamp now = FileStamp::Of(filePath_);
    if (!stale_ && now == *stamp_)
        return;
    // A whole file is loaded without the lock, so ordinary reads do not wait for other copies.
    if (LoadWhole())
        return;
    // Put it aside under the lock, so that no copy moves a file another has just saved.
    if (const StoreLock lock(LockPath(), LockWaitMs().load()); lock.Held()) {
        // Reads the file once more before moving it, as another copy may have put a whole one in
        // its place while this one waited for the lock.
        LoadLocked();
    } else {
        Remember(now); // look again when it changes
    }
    NotifyDamage();
}

bool RegistryStore::LoadWhole()
{
    // The stamp is taken before the reading. If the file is replaced in between, the older stamp
    // is remembered and the next look reads again; taken afterwards, it would hide that change.
    const FileStamp now = FileStamp::Of(filePath_);
    FileRead read = ReadStoreFile(filePath_);
    // Leaves the tree, the stamp and blocked_ as they were, so the caller decides what to do about
    // the damage.
    if (read.damaged)
        return false;
    hive_ = std::move(read.hive);
    Remember(now);
    blocked_ = false;
    return true;
}

// To be called with the lock held, since it may rename the settings file.
void RegistryStore::LoadLocked()
{
    if (LoadWhole())
        return;
    // What we hold stays: the defaults at start, the last good reading later.
    damageToTell_ = !told_;
    // When the file could not be moved, Update refuses to write, so the damaged file is not
    // overwritten.
    blocked_ = !KeepAside();
    // Taken after the move, so it is normally the stamp of a missing file. With the older stamp,
    // the next Refresh would see a change, load the missing file as defaults and drop the last
    // good reading.
    Remember(FileStamp::Of(filePath_));
}

void RegistryStore::Remember(const FileStamp& stamp)
{
    *stamp_ = stamp;
    stale_ = false;
}

QString RegistryStore::LockPath() const
{
    // The lock has a file of its own because the settings file can be renamed by KeepAside while
    // the lock is held.
    return filePath_ + QStringLiteral(".lock");
}

bool RegistryStore::KeepAside()
{
    const QString base = filePath_ + QStringLiteral(".damaged");
    QString target = base;
    // Earlier damaged files are kept: the first goes to ".damaged", the next to ".damaged.1", then
    // ".damaged.2".
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + QStringLiteral(".%1").arg(n);
    // QFile::rename never replaces an existing file.
    if (!QFile::rename(filePath_, target))
        return false;
    keptAside_ = target;
    return true;
}

void RegistryStore::NotifyDamage()
{
    if (!damageToTell_)
        return;
    // Both flags are set before the notifier runs, so one that reads settings, and so comes back
    // here, does not tell of the same damage again.
    damageToTell_ = false;
    told_ = true;
    if (const DamageNotifier& notify = CurrentDamageNotifier())
        notify(filePath_, blocked_ ? QString() : keptAside_);
}

// The change works on the held tree itself, so it must answer true whenever it altered something;
// otherwise memory and file would differ with nothing to show it. An answer of false leaves the
// file untouched.
void RegistryStore::Update(const std::function<bool(RegKey&)>& change)
{
    const QString folder = QFileInfo(filePath_).absolutePath();
    // Comes before the lock, whose file lies in the same folder.
    if (!QDir().mkpath(folder))
        Fail(vcl::Format(u"設定ファイルのフォルダ[%s]を作成できません。", folder), {});
    // Carried out of the block so that the message and the failure come after the lock is
    // released; a message box waiting for the user would otherwise hold up the other copies.
    bool writable = false;
    {
        const StoreLock lock(LockPath(), LockWaitMs().load());
        if (!lock.Held())
            Fail(vcl::Format(u"設定ファイル[%s]をロックできません。", filePath_), lock.Error());
        // Reading the file again is needed only when another copy has changed it.
        if (stale_ || FileStamp::Of(filePath_) != *stamp_)
            LoadLocked();
        writable = !blocked_;
        // On a blocked store the change is not even called, so the tree stays as it was.
        if (writable && change(hive_))
            Save();
    }
    NotifyDamage();
    if (!writable)
        Fail(vcl::Format(u"設定ファイル[%s]が壊れているため書き込めません。", filePath_), {});
}

// Ends by throwing, so code after a call to it counts on success. The text is kept in lastError_
// and reported before that, with the reason, if there is one, on a second line.
void RegistryStore::Fail(const QString& what, const QString& reason)
{
    lastError_ = reason.isEmpty() ? what : what + u'\n' + reason;
    vcl::ReportFailure(lastError_);
    throw ERegistryException(lastError_);
}

void RegistryStore::Save()
{
    // Written from the text kept with each key: a large store is neither made again as text
    // nor gathered whole in memory for one changed key. The pieces go out in blocks, as
    // thousands of small writes cost more than copying them together.
    const auto write = [this](QIODevice& device, QString& /*why*/) {
        constexpr qsizetype kBlock = 64 * 1024;
        QByteArray block;
        block.reserve(kBlock);
        const auto flush = [&] {
            // A write that takes only part of the block counts as failed.
            const bool written = device.write(block) == block.size();
            // resize(0) keeps the memory reserved above for the next block, which clear() would
            // give back.
            block.resize(0);
            return written;
        };
        const auto gather = [&](const QByteArray& piece) {
            // With 65000 bytes gathered, a piece of 1000 would pass the 65536 of a block, so the
            // 65000 go out first and the piece starts a new block.
            if (block.size() + piece.size() > kBlock && !flush())
                return false;
            block.append(piece); // a piece longer than a block makes it longer once
            return true;
        };
        // The settings are the user's alone.
        auto* file = qobject_cast<QFileDevice*>(&device);
        // The order matters: the permissions are narrowed before any setting is written, and the
        // last flush sends what is left in the block. The first step that fails ends the chain and
        // makes the save fail.
        return file && file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
               WriteHiveText(hive_, gather) && flush();
    };
    QString reason;
    if (!vcl::WriteFileWhole(filePath_, write, &reason)) {
        stale_ = true; // what we hold is not what the file holds: read it again
        Fail(vcl::Format(u"設定ファイル[%s]に書き込めません。", filePath_), reason);
    }
    // Saving changes the file's stamp, so the new one is remembered under the same lock; otherwise
    // the next look would take this save for another copy's and read it all again.
    Remember(FileStamp::Of(filePath_));
}

bool RegistryStore::KeyExists(QStringView keyPath)
{
    Refresh();
    return hive_.FindPath(BelowHive(keyPath)) != nullptr;
}

std::optional<RegValue> RegistryStore::ReadValue(QStringView keyPath, QStringView name)
{
    Refresh();
    const RegKey* key = hive_.FindPath(BelowHive(keyPath));
    const NamedValue* value = key ? key->FindValue(name) : nullptr;
    if (!value)
        return std::nullopt;
    // Handed out as a copy, since a later Refresh may replace the whole tree. A missing key and a
    // missing value give the same empty answer.
    return value->value;
}

QStringList RegistryStore::ValueNames(QStringView keyPath)
{
    Refresh();
    QStringList names;
    // A missing key gives an empty list, the same as a key without values.
    if (const RegKey* key = hive_.FindPath(BelowHive(keyPath)))
        for (const NamedValue& v : key->Values())
            names << v.name;
    return names;
}

QStringList RegistryStore::SubKeyNames(QStringView keyPath)
{
    Refresh();
    QStringList names;
    if (const RegKey* key = hive_.FindPath(BelowHive(keyPath)))
        for (const RegKey& sub : key->SubKeys())
            names << sub.Name();
    return names;
}

void RegistryStore::CreateKey(QStringView keyPath)
{
    const QString path = BelowHive(keyPath);
    Update([&](RegKey& hive) {
        // Answering false for a key that is there avoids a save.
        if (hive.FindPath(path))
            return false;
        hive.PathOrCreate(path);
        return true;
    });
}

void RegistryStore::WriteValue(QStringView keyPath, QStringView name, const RegValue& value)
{
    const QString path = BelowHive(keyPath);
    Update([&](RegKey& hive) {
        // The file read under the lock holds it already: nothing to write, and no wait for the disk.
        if (const RegKey* key = hive.FindPath(path))
            if (const NamedValue* held = key->FindValue(name); held && held->value == value)
                return false;
        hive.PathOrCreate(path).SetValue(name, value);
        return true;
    });
}

bool RegistryStore::DeleteValue(QStringView keyPath, QStringView name)
{
    const QString path = BelowHive(keyPath);
    bool removed = false;
    Update([&](RegKey& hive) {
        RegKey* key = hive.FindPath(path);
        // Set while Update runs the change and returned after the save, so true means the removal
        // has reached the file; a failed save raises instead.
        removed = key && key->RemoveValue(name);
        return removed;
    });
    return removed;
}

bool RegistryStore::DeleteKey(QStringView keyPath)
{
    const QString path = BelowHive(keyPath);
    bool removed = false;
    Update([&](RegKey& hive) {
        removed = hive.RemovePath(path);
        return removed;
    });
    return removed;
}

void RegistryStore::ReplaceKey(QStringView keyPath, const std::vector<NamedValue>& values)
{
    const QString path = BelowHive(keyPath);
    Update([&](RegKey& hive) {
        // The result is ignored because the key may well be missing. Removing and refilling are
        // one change with one save, so the file is not written with the key emptied but not yet
        // filled.
        hive.RemovePath(path);
        RegKey& key = hive.PathOrCreate(path);
        for (const NamedValue& value : values)
            key.SetValue(value.name, value.value);
        return true;
    });
}

void RegistryStore::WriteKeys(const std::vector<KeyWrite>& writes)
{
    std::vector<QString> paths;
    for (const KeyWrite& write : writes)
        paths.push_back(BelowHive(write.keyPath));
    Update([&](RegKey& hive) {
        // The writes are applied in the order given and saved once, so a later one for the same
        // key works on what the earlier ones left. With replace set, the key first loses what it
        // held; otherwise other values stay.
        for (std::size_t i = 0; i < writes.size(); ++i) {
            if (writes[i].replace)
                hive.RemovePath(paths[i]);
            RegKey& key = hive.PathOrCreate(paths[i]);
            for (const NamedValue& value : writes[i].values)
                key.SetValue(value.name, value.value);
        }
        return true;
    });
}

void RegistryStore::ChangeKey(QStringView keyPath, const std::function<bool(RegKey& key)>& change)
{
    const QString path = BelowHive(keyPath);
    Update([&](RegKey& hive) {
        // Has to be asked before PathOrCreate makes the key. A key made here is saved even when
        // the change answers false.
        const bool existed = hive.FindPath(path) != nullptr;
        const bool changed = change(hive.PathOrCreate(path));
        return changed || !existed;
    });
}

bool RegistryStore::ExportKey(QStringView keyPath, const QString& file)
{
    Refresh();
    const QString path = BelowHive(keyPath);
    const RegKey* key = hive_.FindPath(path);
    // A missing key leaves lastError_ as it was; only a failed write sets it.
    if (!key)
        return false;
    QString reason;
    if (vcl::WriteFileWhole(file, WriteRegText(*key, StoredPath(hive_, path)).toUtf8(), &reason))
        return true;
    lastError_ = reason;
    return false;
}

bool RegistryStore::ImportFile(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QString> text = DecodeRegText(in.readAll());
    if (!text)
        return false;
    const ParsedRegText parsed = ParseRegText(*text);
    // The whole text is parsed before the store is touched, so a text with an error changes
    // nothing. The end mark is not asked for, as files exported by other programs do not carry it.
    if (!parsed.ok)
        return false;
    Update([&](RegKey& hive) {
        ApplyRegEdits(hive, parsed.edits);
        return true;
    });
    return true;
}

QString DefaultStoreFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Only names the file; its folder is made by Update at the first write.
    return QDir(config).filePath(QStringLiteral("Orvane/Tavrel/settings.reg"));
}

RegistryStore& CurrentStore()
{
    // A reference to the owning pointer, so that the store made below stays for later calls.
    std::unique_ptr<RegistryStore>& store = StoreHeld();
    if (!store)
        store = std::make_unique<RegistryStore>(DefaultStoreFile());
    return *store;
}

void UseStoreFile(const QString& filePath)
{
    // The former store is destroyed here, and references from CurrentStore to it, such as those
    // TRegistryIniFile objects hold, end with it. An empty path chooses the default file.
    StoreHeld() = std::make_unique<RegistryStore>(filePath.isEmpty() ? DefaultStoreFile() : filePath);
}

DamageNotifier SetDamageNotifier(DamageNotifier notifier)
{
    // Gives back the former notifier so that a caller can restore it. An empty one makes
    // NotifyDamage silent.
    return std::exchange(CurrentDamageNotifier(), std::move(notifier));
}

std::chrono::milliseconds SetLockWait(std::chrono::milliseconds wait)
{
    // Applies from the next time the lock is taken; the former wait is returned so that it can be
    // restored.
    return std::chrono::milliseconds(LockWaitMs().exchange(static_cast<int>(wait.count())));
}

} // namespace registry
