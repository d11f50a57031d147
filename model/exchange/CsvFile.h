#pragma once
// The one writer of the CSV files the user saves (the exports, the summary list): written whole
// or not at all through vcl::WriteFileWhole (a device or a pipe is written in place), in CP932,
// its last line ended by CR LF. The text comes piece by piece, so that a long list goes into
// the file as it is read, never held whole; how cells are quoted is the caller's.
#include "platform/vcl/UnicodeString.h"

#include <functional>

namespace Tavrel {

struct CsvFileEnd {
    // The file was opened and the text asked for.
    bool Opened = false;
    // The whole text is in place.
    bool Written = false;
    // Of a failure: the file and the system's cause.
    UnicodeString Reason;
};

using CsvAppend = std::function<void(const UnicodeString& text)>;

// Writes the CSV file at `path`: `write` hands its text to the append it is given. It runs only
// once the file is open, so that a folder that takes no file ends the work before anything is
// gathered. A last line without its break gets CR LF: a NUL after it is a stray character to
// other programs, and a last line without its break is not read as a whole line by some.
[[nodiscard]] CsvFileEnd WriteCsvFile(const UnicodeString& path, const std::function<void(const CsvAppend& append)>& write);

// The folder the file at `path` goes in, where what comes with it is put beside it.
UnicodeString CsvFileFolder(const UnicodeString& path);

} // namespace Tavrel
