#include "platform/report/FaceMeasure.h"

#include "platform/report/EmbeddedFont.h"

#include <QFile>
#include <QString>

#include <map>
#include <memory>

namespace report {

namespace {

void IgnoreHaruError(HPDF_STATUS, HPDF_STATUS, void*) {}

} // namespace

const FaceMeasure* FaceMeasure::Of(const std::string& reportFontName)
{
    // One measure a face file, whatever style or name stands for it, and one try at reading it:
    // a face file that cannot be read stays without a measure for the run, not read again for
    // every text measured. The names looked up once (the UI thread only).
    static std::map<std::string, const FaceMeasure*> byName;
    static std::map<QString, std::unique_ptr<FaceMeasure>> measures; // null: the file was refused
    if (const auto known = byName.find(reportFontName); known != byName.end())
        return known->second;
    const QString file = EmbeddedFaceFile(reportFontName);
    if (file.isEmpty())
        return nullptr;
    const auto [at, first] = measures.try_emplace(file);
    if (first) {
        auto made = std::unique_ptr<FaceMeasure>(new FaceMeasure);
        made->file_ = file;
        made->doc_ = HPDF_New(IgnoreHaruError, nullptr);
        // Read for its metrics only: nothing of it is ever written.
        const char* name = made->doc_ && HPDF_UseUTFEncodings(made->doc_) == HPDF_OK
                               ? HPDF_LoadTTFontFromFile(made->doc_, QFile::encodeName(file).constData(), HPDF_FALSE)
                               : nullptr;
        made->font_ = name ? HPDF_GetFont(made->doc_, name, "UTF-8") : nullptr;
        if (made->font_) {
            made->ascent_ = HPDF_Font_GetAscent(made->font_) / 1000.0;
            made->lineHeight_ = made->ascent_ - HPDF_Font_GetDescent(made->font_) / 1000.0;
            at->second = std::move(made);
        }
    }
    byName.emplace(reportFontName, at->second.get());
    return at->second.get();
}

FaceMeasure::~FaceMeasure()
{
    if (doc_)
        HPDF_Free(doc_);
}

double FaceMeasure::Advance(char16_t c) const
{
    if (const auto known = advances_.find(c); known != advances_.end())
        return known->second;
    const QByteArray utf8 = QString(QChar(c)).toUtf8();
    const HPDF_TextWidth width = HPDF_Font_TextWidth(font_, reinterpret_cast<const HPDF_BYTE*>(utf8.constData()),
                                                     static_cast<HPDF_UINT>(utf8.size()));
    const double advance = width.width / 1000.0;
    advances_.emplace(c, advance);
    return advance;
}

} // namespace report
