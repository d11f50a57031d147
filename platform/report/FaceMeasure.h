#pragma once
// How text in a report font name ("MS-Gothic", "MS-PGothic,Bold", ...) is measured: the
// advances and the line of the face that stands for it (platform/report/EmbeddedFont.h), as
// libHaru reads them from the face file. The PDF writer and the preview both measure with
// it, so that they break and shrink a text at the same places.
#include <QString>

#include <string>
#include <unordered_map>

#include <hpdf.h>

namespace report {

class FaceMeasure {
public:
    // The measure of a report font name, kept for the run; null when its face is not installed
    // or its file cannot be read (tried once).
    static const FaceMeasure* Of(const std::string& reportFontName);

    ~FaceMeasure();
    FaceMeasure(const FaceMeasure&) = delete;
    FaceMeasure& operator=(const FaceMeasure&) = delete;

    // At a size of one: a character's advance, the ascent, and a line's height (ascent and
    // descent).
    double Advance(char16_t c) const;
    double Ascent() const { return ascent_; }
    double LineHeight() const { return lineHeight_; }
    // The face file measured (EmbeddedFaceFile of the name).
    const QString& File() const { return file_; }

private:
    FaceMeasure() = default;

    QString file_;
    HPDF_Doc doc_ = nullptr;
    HPDF_Font font_ = nullptr;
    double ascent_ = 0;
    double lineHeight_ = 0;
    mutable std::unordered_map<char16_t, double> advances_;
};

} // namespace report
