#pragma once
// libHaru's error and detail numbers in words, for the reason of a PDF that could not be made.
#include <QString>

#include <hpdf.h>

namespace report {

// "<what went wrong> (libHaru error 0x1016, detail 5)"; the numbers alone for an error
// this table does not know.
QString HaruErrorText(HPDF_STATUS error, HPDF_STATUS detail);

// The document's last error in words; empty when it has none.
QString HaruErrorText(HPDF_Doc doc);

} // namespace report
