#pragma once
// File and folder operations of the project commands: copying a folder tree (new
// projects, backups, restores) and deleting one all or nothing (a project folder, a
// failed backup copy). Narrow paths are CP932 bytes; the wide forms go through CP932 too.
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class TSDirectoryCL {
public:
    // One removed entry, kept until the delete ends so that it can be put back.
    struct TS_ffblk {
        uint32_t ff_reserved = 0;
        uint32_t ff_fsize = 0;
        uint32_t ff_attrib = 0; // 0x10 folder, 0x20 file
        uint16_t ff_ftime = 0;
        uint16_t ff_fdate = 0;
        std::filesystem::path fullPath;
        std::filesystem::path tempPath; // the file's copy; empty for a folder
    };

    TSDirectoryCL();
    TSDirectoryCL(const TSDirectoryCL&) = delete;
    TSDirectoryCL& operator=(const TSDirectoryCL&) = delete;

    // Copies the folder src with everything in it to dst: missing folders are made,
    // existing files replaced, nothing asked.
    bool DirectoryCopy(const char* src, const char* dst);
    bool DirectoryCopy(const UnicodeString& src, const UnicodeString& dst);

    // Copies one file, replacing dst.
    bool CopyFileW(const char* src, const char* dst);
    bool CopyFileW(const UnicodeString& src, const UnicodeString& dst);

    // Deletes a file (or a folder with everything in it), not into a wastebasket.
    bool DeleteFileW(const char* path);

    // Deletes the folder and everything in it, or nothing: when any entry cannot be
    // removed, everything removed so far is put back and the result is false.
    bool DeleteDirectory(const char* path);
    bool DeleteDirectory(const UnicodeString& path);
    // The recursive step: empties the folder, recording every removed entry.
    bool ProcDeleteDirectory(const char* path);

    // Makes one folder; its parent must exist.
    bool MakeDirectory(const char* path);
    bool MakeDirectory(const UnicodeString& path);

    bool CheckExistFile(const char* path) const;
    bool SetCurrentDirectoryW(const char* path);
    // Moves or renames a file; an existing dst is not replaced.
    bool MoveFileW(const char* src, const char* dst);

    const std::vector<TS_ffblk>& UndoList() const { return undoList_; }

private:
    bool procDelete(const std::filesystem::path& folder);
    bool keepCopy(const std::filesystem::path& file, std::filesystem::path& copy);
    void restoreAll();
    void dropCopies();

    std::filesystem::path tempFolder_;
    // A private folder in the temporary folder for the copies of one delete.
    std::filesystem::path copyFolder_;
    unsigned copyCount_ = 0;
    std::vector<TS_ffblk> undoList_;
};
