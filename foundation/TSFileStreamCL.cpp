/*
 * Holds a file being read entirely in buffer_, with its line ends already reduced to LF, and lets
 * Fgets walk position_ up to size_. A file being written stays open in file_ and gets its text
 * through Fputs. mode_ decides which of the two is allowed, and a stream must be closed before it
 * can be opened again.
 */
#include "foundation/TSFileStreamCL.h"

#include "platform/vcl/NarrowText.h"

#include <QFile>

#include <algorithm>
#include <climits>

namespace {

// A CP932 path as the file system spells it.
QByteArray FileSystemPath(const char* path)
{
    return QFile::encodeName(ToWideString(path));
}

} // namespace

TSFileStreamCL::~TSFileStreamCL()
{
    Close();
}

bool TSFileStreamCL::LoadAll(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    // size_ and position_ are 32-bit, so a larger file is refused, as is one whose length cannot
    // be told.
    if (size < 0 || size >= INT32_MAX)
        return false;
    std::rewind(file);
    buffer_.assign(static_cast<size_t>(size) + 1, '\0');
    const size_t got = std::fread(buffer_.data(), 1, static_cast<size_t>(size), file);
    // As a text-mode read: each CR LF arrives as LF.
    size_t out = 0;
    // Packs in place, which works because out never passes in: "a", CR, LF, "b" shrinks from 4
    // bytes to 3. A CR without LF stays.
    for (size_t in = 0; in < got; ++in) {
        if (buffer_[in] == '\r' && in + 1 < got && buffer_[in + 1] == '\n')
            continue;
        buffer_[out++] = buffer_[in];
    }
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(out), buffer_.end(), '\0');
    size_ = static_cast<int32_t>(out);
    position_ = 0;
    return true;
}

bool TSFileStreamCL::Open(const char* path, OpenMode mode)
{
    if (mode_ != omClosed)
        return false;
    const QByteArray name = FileSystemPath(path);
    if (mode == omRead) {
        std::unique_ptr<FILE, FileCloser> file(std::fopen(name.constData(), "rb"));
        if (!file || !LoadAll(file.get()))
            return false;
        // Set only after a full load, so a failed Open leaves the stream closed and ready for
        // another try.
        mode_ = omRead;
        return true;
    }
    if (mode == omWrite) {
        file_.reset(std::fopen(name.constData(), "wb"));
        if (!file_)
            return false;
        mode_ = omWrite;
        return true;
    }
    return false;
}

bool TSFileStreamCL::ReadFileAll()
{
    return file_ && LoadAll(file_.get());
}

bool TSFileStreamCL::Fgets(std::string& line)
{
    // An empty line gives true with an empty text; only the end of the data gives false.
    if (mode_ != omRead || position_ >= size_)
        return false;
    const char* const begin = buffer_.data() + position_;
    const char* const end = buffer_.data() + size_;
    const char* const lf = std::find(begin, end, '\n');
    // A zero byte ends the text of a line, as it ends every cell.
    line.assign(begin, std::find(begin, lf, '\0'));
    // Steps over the LF when there is one. A last line without LF is still returned, and "a" with
    // a final LF is one line, not two.
    position_ = static_cast<int32_t>(lf - buffer_.data()) + (lf == end ? 0 : 1);
    return true;
}

bool TSFileStreamCL::Fputs(const char* text)
{
    if (mode_ != omWrite)
        return false;
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            out += '\r';
        out += *p;
    }
    return std::fwrite(out.data(), 1, out.size(), file_.get()) == out.size();
}

bool TSFileStreamCL::Close()
{
    bool closed = true;
    switch (mode_) {
    case omClosed:
        return false;
    case omRead:
        buffer_.clear();
        size_ = 0;
        position_ = 0;
        break;
    case omWrite:
        // release keeps the unique_ptr from closing the file a second time. fclose writes out what
        // is still buffered, so a full disk may show only here.
        closed = std::fclose(file_.release()) == 0;
        break;
    }
    mode_ = omClosed;
    return closed;
}
