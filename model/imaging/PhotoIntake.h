#pragma once
// Photo files named in an imported file's rows, taken into the open project's image store.
// Both imports take their photos here, under one rule: a name is read against the folder of
// the imported file ("\" is a separator too, and an absolute path is taken as it is), and a
// name that leads out of that folder, by "..", by an absolute path elsewhere or by a link
// pointing elsewhere, is refused, so that an import reads no file but those the user put
// beside it. A paste has no such folder: it takes only references of the image store.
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
        Named,    // a paste's cell names a file of the image store: Ref is its reference,
                  // nothing was written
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
    // With `pending`, each file is noted there before it is written. An empty folder is a
    // paste's: a cell is taken only as a reference of the image store whose file is there.
    PhotoIntake(const UnicodeString& folder, Keep keep, PendingPhotos* pending = nullptr);

    // Stores the file a cell names (blanks around it ignored). Nothing is shown: the caller
    // tells the problems once its writes have ended. `stored` is the reference the row holds
    // in that slot now: a file that is that photo's very file, or would be stored as its very
    // bytes, is not stored again, so that a sheet imported twice leaves no second copy.
    PhotoTaken Take(const UnicodeString& name, const UnicodeString& stored = {}) const;

private:
    PhotoTaken TakeStoreReference(const UnicodeString& name) const;

    bool paste_;
    UnicodeString folder_;
    UnicodeString canonicalFolder_;
    Keep keep_;
    PendingPhotos* pending_;
};

// What a row's photo slot holds once its cell was taken, or not, and what the end box tells of
// the row: the reference taken; else, when the cell named a file, the photo the row has
// stored (`stored`, empty for a new row), or none. Every import and the paste decide it here.
struct PhotoSlot {
    enum class Told {
        Nothing,
        Kept,    // the row keeps its stored photo in place of the file its cell named
        Without, // the row had no photo and is stored without one: its cell named no file taken
    };
    UnicodeString Ref;
    Told Note = Told::Nothing;
};
PhotoSlot PhotoAfterCell(const UnicodeString& cell, const UnicodeString& stored, const PhotoTaken& taken);

// A row an import kept whose photo cell named a file it could not take. Named by its line in
// the file and its goods number or ID.
struct PhotoKeptRow {
    int Line = 0;
    UnicodeString Goods;
};

// What an import's end box tells of the rows that kept their stored photo, and of those stored
// without a photo: their count and the first few. Empty when there were none.
UnicodeString PhotoKeptNote(const std::vector<PhotoKeptRow>& rows);
UnicodeString PhotoLessNote(const std::vector<PhotoKeptRow>& rows);

// The box text of an import's photo problems: a heading, then the problems one a line (a
// long list cut, with the number left out).
UnicodeString PhotoProblemsText(const std::vector<UnicodeString>& problems);

} // namespace Tavrel
