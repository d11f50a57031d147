#pragma once
// The photos that go beside an exported CSV file. While the rows are written each stored
// reference is given the name it will have there, and the CSV names it so; the files are
// copied only once the CSV is in place, so an export that fails touches nothing in the
// user's folder. A photo is never copied onto itself (a CSV saved inside the image store),
// and photos whose file names clash get distinct names instead of overwriting each other.
#include "platform/vcl/UnicodeString.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace Tavrel {

class ExportPhotos {
public:
    explicit ExportPhotos(const UnicodeString& csvFolder);

    // The CSV field of a stored reference, its photo to be copied at CopyAll. With keepFolder
    // the photo goes under the reference itself ("000\name", its folder made one level deep)
    // and the field is the reference; otherwise it goes into the CSV folder under its file
    // name, or, when another photo of this export or a stored photo in that folder has that
    // name already, under the first free "name_2.ext", "name_3.ext", ..., which the field then
    // gives. Each reference keeps the name it was first given.
    UnicodeString Field(const UnicodeString& ref, bool keepFolder);

    // Copies every photo named so far, each written whole over a file of its name (a file
    // that is the photo itself is left alone). The references not copied: a reference the
    // image store refuses, a missing photo, a failed write.
    std::vector<UnicodeString> CopyAll() const;

private:
    // A name beside the CSV that no other photo of the export holds and that is no other
    // stored photo of the project.
    bool IsFree(const UnicodeString& name, const UnicodeString& source) const;

    struct Copy {
        UnicodeString Ref;
        UnicodeString Name; // relative to the CSV folder, "/" separated
    };
    UnicodeString folder_;
    // The CSV folder lies inside the project's image store.
    bool inStore_ = false;
    std::vector<Copy> copies_;
    QHash<UnicodeString, UnicodeString> fields_; // by reference
    QSet<UnicodeString> taken_;                   // names, case folded
};

} // namespace Tavrel
