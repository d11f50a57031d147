#pragma once
// Photo files named in an imported file's rows, taken into the open project's image store.
// Both imports take their photos here, under one rule: a name is read against the folder of
// the imported file ("\" is a separator too, and an absolute path is taken as it is), and a
// name that leads out of that folder, by "..", by an absolute path elsewhere or by a link
// pointing elsewhere, is refused, so that an import reads no file but those the user put
// beside it.
#include "platform/vcl/UnicodeString.h"

#include <vector>

namespace Tavrel {

class PendingPhotos;

struct PhotoTaken {
    enum class End {
        Stored,   // Ref names the new file, File is its path
        Missing,  // no name, a type this import does not take, or no such file: nothing to say
        Failed,   // refused or not stored (the image folder refusing the new file included):
                  // Problem says which file and why
        NoFolder, // the image store has no folder for a new file, nor could it make one
        Same,     // the file to store is byte for byte the stored photo given: Ref is that
                  // photo's reference, nothing was written
    };
    End Outcome = End::Missing;
    UnicodeString Ref;
    UnicodeString File;
    UnicodeString Problem;
};

class PhotoIntake {
public:
    enum class Keep {
        AsIs,    // an image or a movie, stored byte for byte under its own extension
        Picture, // an image only, read and written again; a BMP becomes JPEG data under ".jpg"
    };
    // With `pending`, each file is noted there before it is written.
    PhotoIntake(const UnicodeString& folder, Keep keep, PendingPhotos* pending = nullptr);

    // Stores the file a cell names (blanks around it ignored). Nothing is shown: the caller
    // tells the problems once its writes have ended. `stored` is the reference the row holds
    // in that slot now: a file that would be stored as that photo's very bytes is not stored
    // again, so that a sheet imported twice leaves no second copy.
    PhotoTaken Take(const UnicodeString& name, const UnicodeString& stored = {}) const;

private:
    UnicodeString folder_;
    UnicodeString canonicalFolder_;
    Keep keep_;
    PendingPhotos* pending_;
};

// An existing row an import kept whose photo cell named a file it could not take: the row's
// stored photo stayed. Named by its line in the file and its goods number or ID.
struct PhotoKeptRow {
    int Line = 0;
    UnicodeString Goods;
};

// What an import's end box tells of those rows: their count and the first few. Empty when
// there were none.
UnicodeString PhotoKeptNote(const std::vector<PhotoKeptRow>& rows);

// The box text of an import's photo problems: a heading, then the problems one a line (a
// long list cut, with the number left out).
UnicodeString PhotoProblemsText(const std::vector<UnicodeString>& problems);

} // namespace Tavrel
