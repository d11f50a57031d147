/*
 * Writes the complement of each source byte to the destination in chunks of up to 65536 bytes, so
 * file size does not affect memory use. FilePtr closes both handles on the early returns.
 */
#include "foundation/BitReverseFile.h"

#include "foundation/NarrowPath.h"

#include <cstdio>
#include <memory>

namespace Tavrel {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

int BitReverseFileSave(const char* destination, const char* source)
{
    // Opening with "wb" empties the file before the source is read, so the two paths must name
    // different files.
    FilePtr target(std::fopen(nsPath::FromNarrow(destination).c_str(), "wb"));
    if (!target)
        return EOF;
    const FilePtr input(std::fopen(nsPath::FromNarrow(source).c_str(), "rb"));
    if (input) {
        unsigned char buffer[65536];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, input.get())) > 0) {
            for (size_t i = 0; i < read; ++i)
                buffer[i] = static_cast<unsigned char>(~buffer[i]);
            if (std::fwrite(buffer, 1, read, target.get()) != read) {
                target.reset();
                return EOF;
            }
        }
    }
    // The handle is released so it closes only once, and a failed final flush reaches the caller.
    return std::fclose(target.release());
}

} // namespace Tavrel
