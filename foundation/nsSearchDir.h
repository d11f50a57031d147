#pragma once
// Lists the entries of a folder that match a pattern ("<folder>/*.jpg"), as the
// project window, the backup dialogs and the image code need them.
#include "platform/vcl/UnicodeString.h"

#include <cstdint>
#include <vector>

// One entry found: attributes (0x10 folder), last change in the packed form of a
// directory entry (local time), size (low 32 bits) and name (CP932, 255 bytes at most).
struct ffblk {
    uint8_t ff_attrib = 0;
    uint16_t ff_ftime = 0;
    uint16_t ff_fdate = 0;
    uint32_t ff_fsize = 0;
    char ff_name[256] = {};
};

class nsSearchDir {
public:
    static constexpr uint8_t FA_DIREC = 0x10;
    static constexpr uint8_t FA_ARCH = 0x20;

    // Empties the list, then lists the folders (hidden ones included) and the files that
    // are neither hidden nor system files (FIFOs, sockets, devices, dangling links) whose
    // names match the pattern's last part ("*" and "?"; "*.*" is every name). "." and
    // ".." never. -1 when nothing matches, else 0.
    int MakeDirList(const UnicodeString& pattern);
    int MakeDirList(const char* pattern);

    int GetCount() const;
    // The entry at index (from 0), or null outside the list.
    const ffblk* GetDirList(int index) const;

private:
    std::vector<ffblk> entries_;
};
