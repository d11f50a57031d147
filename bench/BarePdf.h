#pragma once
// The bare side of the PDF benchmarks: a libHaru document with the fixed-pitch Gothic face
// embedded through libHaru's own loader, its UTF-8 text and compressed font, as the program
// writes it.
#include "bench/BenchTiming.h"
#include "platform/report/EmbeddedFont.h"

#include <QFile>

#include <hpdf.h>

namespace bench {

struct BarePdf {
    HPDF_Doc doc = nullptr;
    HPDF_Font font = nullptr;
};

inline BarePdf NewBarePdf()
{
    BarePdf pdf;
    pdf.doc = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(pdf.doc, HPDF_COMP_METADATA);
    HPDF_UseUTFEncodings(pdf.doc);
    const char* face = HPDF_LoadTTFontFromFile(
        pdf.doc, QFile::encodeName(report::EmbeddedFaceFile("MS-Gothic")).constData(), HPDF_TRUE);
    Require(face != nullptr, "the bare face");
    pdf.font = HPDF_GetFont(pdf.doc, face, "UTF-8");
    return pdf;
}

} // namespace bench
