/*
 * Converts narrow paths through wide text to the file system's encoding, and file times through
 * the system clock to packed local time.
 */
#include "foundation/NarrowPath.h"

#include "platform/vcl/NarrowText.h"

#include <QFile>

#include <chrono>

namespace nsPath {

std::filesystem::path FromNarrow(const char* path)
{
    if (path == nullptr)
        return {};
    return std::filesystem::path(QFile::encodeName(ToWideString(path)).toStdString());
}

DosTime ToDosTime(std::filesystem::file_time_type when)
{
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(when));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    // tm_year counts from 1900, so 80 is 1980; an earlier year would go negative in the date word,
    // and both words stay 0.
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80)
        return {};
    DosTime result;
    // 13:45:31 gives 26624 + 1440 + 15 = 28079; the odd second is lost.
    result.time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    result.date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    return result;
}

} // namespace nsPath
