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
    // tells the problems once its writes have ended.
    PhotoTaken Take(const UnicodeString& name) const;

private:
    UnicodeString folder_;
    UnicodeString canonicalFolder_;
    Keep keep_;
    PendingPhotos* pending_;
};

// The box text of an import's photo problems: a heading, then the problems one a line (a
// long list cut, with the number left out).
UnicodeString PhotoProblemsText(const std::vector<UnicodeString>& problems);

} // namespace Tavrel
