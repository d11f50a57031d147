/*
 * Works on files and folders through std::filesystem, turning the narrow paths into fs::path first
 * and reporting file system errors as false. DeleteDirectory is the involved part: it claims the
 * lock files, then procDelete goes through the tree depth first, and keepCopy puts a copy of each
 * file aside before the file is removed. undoList_, copyFolder_ and copyCount_ carry the state of
 * one such delete. At its end either dropCopies throws the copies away or restoreAll walks the
 * list backwards and puts everything back.
 */
#include "foundation/TSDirectoryCL.h"

#include "foundation/NarrowPath.h"
#include "platform/dao/LockFile.h"
#include "platform/vcl/NarrowText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// restoreAll tests this bit to tell a folder to be made again from a file to be moved back.
constexpr uint32_t kFolderAttribute = 0x10;
constexpr uint32_t kFileAttribute = 0x20;

// Hidden entries stay out of the listing, as the system's listing leaves them out: a
// folder holding one cannot be emptied, so it is not deleted and everything is put back.
bool isHidden(const fs::path& entry)
{
    // A leading dot is the whole test: ".cache" is hidden, "data.ldb" is not.
    return entry.filename().native().starts_with('.');
}

// Compares whole path components, not characters: with outer /a/b, /a/b/c is inside and /a/bc is
// not. A path equal to outer counts as inside.
bool isInside(const fs::path& inner, const fs::path& outer)
{
    std::error_code error;
    // The weak form resolves links and dots but accepts a path whose last parts do not exist yet,
    // as the target of a copy often does not.
    const fs::path a = fs::weakly_canonical(inner, error);
    if (error)
        return false;
    const fs::path b = fs::weakly_canonical(outer, error);
    if (error)
        return false;
    const auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch.first == b.end();
}

// Moves a file; across file systems by copy and delete. Never replaces an existing target.
bool moveFile(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    // rename would silently replace an existing file, so the target is looked for first.
    // symlink_status also sees a link whose own target is gone.
    if (fs::exists(fs::symlink_status(to, error)))
        return false;
    fs::rename(from, to, error);
    if (!error)
        return true;
    // Only a move between file systems is worth a copy; after any other error the copy is not
    // tried.
    if (error != std::errc::cross_device_link)
        return false;
    const fs::file_status status = fs::symlink_status(from, error);
    // Links are tested before regular files and made again as links, so the file they point to is
    // not copied in their place.
    if (fs::is_symlink(status)) {
        fs::copy_symlink(from, to, error);
        return !error && fs::remove(from, error);
    }
    if (!fs::is_regular_file(status))
        return false;
    const auto written = fs::last_write_time(from, error);
    if (!fs::copy_file(from, to, fs::copy_options::none, error) || error) {
        // A copy that broke off must not stay behind looking like the moved file.
        fs::remove(to, error);
        return false;
    }
    // A copy gets the current time, so the old one is set again. Failing to set it does not fail
    // the move: the remove below sets error anew.
    fs::last_write_time(to, written, error);
    return fs::remove(from, error);
}

// Claims every database lock file (".ldb") in the tree, so that no copy can open one of its
// projects while the tree is deleted; false when a copy holds one open already.
bool ClaimLockFiles(const fs::path& folder, std::vector<std::unique_ptr<dao::LockFileClaim>>& claims)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".ldb" || !it->is_regular_file(error))
            continue;
        auto claim = dao::LockFileClaim::Take(QFile::decodeName(it->path().c_str()));
        if (!claim)
            return false;
        // The claims live in the caller's vector, so DeleteDirectory holds them until the removal,
        // or the putting back, has ended.
        claims.push_back(std::move(claim));
    }
    // A tree that cannot be listed to its end may hold lock files not yet seen, so it counts as
    // not claimed.
    return !error;
}

} // namespace

// The temporary folder is looked up once here; the private folder inside it is made only when
// keepCopy first needs it.
TSDirectoryCL::TSDirectoryCL()
    : tempFolder_(QFile::encodeName(QDir::tempPath()).toStdString())
{
}

bool TSDirectoryCL::DirectoryCopy(const char* src, const char* dst)
{
    const fs::path from = nsPath::FromNarrow(src);
    const fs::path to = nsPath::FromNarrow(dst);
    std::error_code error;
    if (from.empty() || to.empty() || !fs::is_directory(from, error))
        return false;
    // A copy into itself would never end.
    if (isInside(to, from))
        return false;
    // Files that only the target has stay there, and links are copied as links. A failure part way
    // leaves what was copied so far.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::copy_symlinks,
             error);
    return !error;
}

bool TSDirectoryCL::DirectoryCopy(const UnicodeString& src, const UnicodeString& dst)
{
    return DirectoryCopy(ToNarrowString(src).c_str(), ToNarrowString(dst).c_str());
}

bool TSDirectoryCL::CopyFileW(const char* src, const char* dst)
{
    const fs::path from = nsPath::FromNarrow(src);
    const fs::path to = nsPath::FromNarrow(dst);
    std::error_code error;
    // A link to a file passes this test, and the copy then holds the content of that file.
    if (from.empty() || to.empty() || !fs::is_regular_file(from, error))
        return false;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

bool TSDirectoryCL::CopyFileW(const UnicodeString& src, const UnicodeString& dst)
{
    return CopyFileW(ToNarrowString(src).c_str(), ToNarrowString(dst).c_str());
}

// Removes at once, hidden entries included, with no claims and no copies to put back.
bool TSDirectoryCL::DeleteFileW(const char* path)
{
    const fs::path target = nsPath::FromNarrow(path);
    std::error_code error;
    if (target.empty())
        return false;
    const auto removed = fs::remove_all(target, error);
    // remove_all gives the number of removed entries, so a path that does not exist gives 0 and
    // false.
    return !error && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

bool TSDirectoryCL::DeleteDirectory(const char* path)
{
    const fs::path folder = nsPath::FromNarrow(path);
    // The state of an earlier delete must go first: a copyFolder_ still set would make keepCopy
    // use a folder that may be gone already.
    undoList_.clear();
    copyFolder_.clear();
    copyCount_ = 0;

    // A project open in another copy stops the delete before anything is removed.
    std::vector<std::unique_ptr<dao::LockFileClaim>> claims;
    // The order matters: each step runs only if the one before succeeded, so a refused claim
    // leaves the tree untouched.
    bool done = !folder.empty() && ClaimLockFiles(folder, claims) && procDelete(folder);
    if (done) {
        std::error_code error;
        // The top folder is not in undoList_. If it cannot be removed, for instance because a
        // hidden entry is left in it, its contents are put back into it.
        done = fs::remove(folder, error) && !error;
    }
    if (done)
        dropCopies();
    else
        restoreAll();
    undoList_.clear();
    return done;
}

bool TSDirectoryCL::DeleteDirectory(const UnicodeString& path)
{
    return DeleteDirectory(ToNarrowString(path).c_str());
}

// Only adds to undoList_ and the copies; claiming, putting back and dropping are left to
// DeleteDirectory.
bool TSDirectoryCL::ProcDeleteDirectory(const char* path)
{
    return procDelete(nsPath::FromNarrow(path));
}

// Stops at the first failure and puts nothing back itself; the list then holds what the caller
// needs for that.
bool TSDirectoryCL::procDelete(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return false;
    // The whole listing first, then the removals.
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!isHidden(it->path()))
            entries.push_back(*it);
    }
    if (error)
        return false;

    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        const fs::file_status status = fs::symlink_status(path, error);
        if (error)
            return false;
        TS_ffblk record;
        record.fullPath = path;
        const auto written = fs::last_write_time(path, error);
        // An unreadable time leaves both stamps 0 and does not stop the delete.
        if (!error) {
            const nsPath::DosTime stamp = nsPath::ToDosTime(written);
            record.ff_ftime = stamp.time;
            record.ff_fdate = stamp.date;
        }
        if (fs::is_directory(status)) {
            // A link to a folder is removed as a link, never followed.
            if (!procDelete(path))
                return false;
            record.ff_attrib = kFolderAttribute;
            // Recorded after its contents and before its removal. If the removal fails, restoreAll
            // finds the folder still there and create_directory leaves it as it is.
            undoList_.push_back(record);
            if (!fs::remove(path, error) || error)
                return false;
        } else {
            // Links come here too, with a size of 0.
            record.ff_attrib = kFileAttribute;
            if (fs::is_regular_file(status))
                record.ff_fsize = static_cast<uint32_t>(fs::file_size(path, error));
            // Never removed without its copy.
            if (!keepCopy(path, record.tempPath))
                return false;
            undoList_.push_back(record);
            if (!fs::remove(path, error) || error)
                return false;
        }
    }
    return true;
}

bool TSDirectoryCL::keepCopy(const fs::path& file, fs::path& copy)
{
    std::error_code error;
    if (copyFolder_.empty()) {
        // A private folder with a name no other process can take.
        std::string pattern = (tempFolder_ / "tvdel-XXXXXX").native();
        // mkdtemp writes the final name over the six X, so pattern afterwards holds the folder's
        // real path.
        if (mkdtemp(pattern.data()) == nullptr)
            return false;
        copyFolder_ = pattern;
    }
    // Copies are named 1, 2, 3 and so on, so files of the same name from different folders do not
    // meet.
    copy = copyFolder_ / std::to_string(++copyCount_);
    const fs::file_status status = fs::symlink_status(file, error);
    if (error)
        return false;
    if (fs::is_symlink(status)) {
        fs::copy_symlink(file, copy, error);
        return !error;
    }
    // Pipes, sockets and devices cannot be kept as a copy, so one of them stops the delete.
    if (!fs::is_regular_file(status))
        return false;
    const auto written = fs::last_write_time(file, error);
    if (!fs::copy_file(file, copy, fs::copy_options::none, error) || error)
        return false;
    // Kept so that a file put back shows its old time.
    fs::last_write_time(copy, written, error);
    return true;
}

void TSDirectoryCL::restoreAll()
{
    // Children were recorded before their folder: backwards, each folder is made again
    // before its own files move back. A copy that cannot move back (its file was never
    // removed) stays in the temporary folder.
    std::error_code error;
    // For a folder a holding x the list is x, a; backwards, a is made before x moves into it.
    for (auto it = undoList_.rbegin(); it != undoList_.rend(); ++it) {
        if (it->ff_attrib & kFolderAttribute)
            fs::create_directory(it->fullPath, error);
        else
            moveFile(it->tempPath, it->fullPath);
    }
    if (!copyFolder_.empty())
        fs::remove(copyFolder_, error); // only when nothing stayed behind
}

void TSDirectoryCL::dropCopies()
{
    // The delete has succeeded by now, so a copy that cannot be removed does not change its
    // result.
    std::error_code error;
    for (auto it = undoList_.rbegin(); it != undoList_.rend(); ++it) {
        if (!it->tempPath.empty())
            fs::remove(it->tempPath, error);
    }
    if (!copyFolder_.empty())
        fs::remove(copyFolder_, error);
}

bool TSDirectoryCL::MakeDirectory(const char* path)
{
    const fs::path folder = nsPath::FromNarrow(path);
    std::error_code error;
    // create_directory gives false for a folder that exists already, so that counts as a failure
    // here.
    return !folder.empty() && fs::create_directory(folder, error) && !error;
}

bool TSDirectoryCL::MakeDirectory(const UnicodeString& path)
{
    return MakeDirectory(ToNarrowString(path).c_str());
}

bool TSDirectoryCL::CheckExistFile(const char* path) const
{
    const fs::path target = nsPath::FromNarrow(path);
    // Folders count as existing too; a link whose target is gone does not.
    return !target.empty() && ::access(target.c_str(), F_OK) == 0;
}

bool TSDirectoryCL::SetCurrentDirectoryW(const char* path)
{
    const fs::path folder = nsPath::FromNarrow(path);
    // The current folder belongs to the whole process, so relative paths in every thread change
    // with it.
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

bool TSDirectoryCL::MoveFileW(const char* src, const char* dst)
{
    const fs::path from = nsPath::FromNarrow(src);
    const fs::path to = nsPath::FromNarrow(dst);
    std::error_code error;
    // Looks at the link itself, so a link with no target can be moved. A folder can be renamed
    // within one file system, but moveFile refuses it across two.
    if (from.empty() || to.empty() || !fs::exists(fs::symlink_status(from, error)))
        return false;
    return moveFile(from, to);
}
