#pragma once
// Paths given as narrow text (CP932 bytes) and the file system's own paths. A path
// passes through CP932 on its way in, so a character outside CP932 does not survive.
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace nsPath {

// The file system's path of a narrow path; empty for a null one.
std::filesystem::path FromNarrow(const char* path);

// A time in the packed form of a directory entry (local time): the time word holds
// hours, minutes and seconds / 2, the date word years since 1980, month and day.
struct DosTime {
    uint16_t time = 0;
    uint16_t date = 0;
};
DosTime ToDosTime(std::filesystem::file_time_type when);

} // namespace nsPath
