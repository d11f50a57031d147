#pragma once
// The photos an import has stored for rows it has not committed yet. Each is noted in the
// project folder before it is written, and the note goes when the import has ended, so that
// the photos of an import that was cut off (the program killed) can be found: the next start
// removes those that no row names.
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>

namespace Tavrel {

// The note's name in a project folder.
inline constexpr char16_t kPendingPhotosNote[] = u"tvpro.photos";

class PendingPhotos {
public:
    // For the open project.
    PendingPhotos();
    // The import has ended: its note goes, unless an exception ends it (the next start
    // then clears what it stored).
    ~PendingPhotos();
    PendingPhotos(const PendingPhotos&) = delete;
    PendingPhotos& operator=(const PendingPhotos&) = delete;

    // Notes the reference of a file about to be written. False, with the reason, when the
    // note cannot be written: the file must not be written then.
    [[nodiscard]] bool Note(const UnicodeString& ref, UnicodeString& why);

private:
    UnicodeString path_;
    QByteArray noted_;
    int exceptions_;
};

// Removes the photos noted in the project folder `projectDir` that no row of the goods master
// or of the stock names, then the note. Nothing while a copy of the program has the project
// open; a database that cannot be read leaves everything as it is (reported).
void ClearPendingPhotos(const UnicodeString& projectDir);

} // namespace Tavrel
