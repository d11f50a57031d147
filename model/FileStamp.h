#pragma once
// The project file as the program's connection sees it: the same stamp means the same file,
// for neither this connection has written a row (its write count, which a rollback also moves)
// nor another connection committed (the engine's data version) since. What was read at one
// stamp is what a reading again would give while the stamp stays.
//     const std::optional<Tavrel::FileStamp> before = Tavrel::FileStampNow();
//     ... read ...
//     if (before && before == Tavrel::FileStampNow()) ... the reading stands for *before
#include <cstdint>
#include <optional>

namespace Tavrel {

struct FileStamp {
    std::uint64_t connection = 0; // dao::Database::Serial
    long long otherWrites = 0;    // the engine's data version
    long long ownWrites = 0;      // dao::Database::WriteCount
    bool operator==(const FileStamp&) const = default;
};

// None when no project is open or the engine cannot tell.
[[nodiscard]] std::optional<FileStamp> FileStampNow();

} // namespace Tavrel
