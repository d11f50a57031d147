#pragma once
// The photos an import has stored for rows it has not committed yet. Each is noted in the
// project folder before it is written, and the note goes when the import has ended, so that
// the photos of an import that was cut off (the program killed) can be found: the next start
// removes those that no row names.
#include "platform/vcl/UnicodeString.h"

#include <QByteArray>

#include <vector>

namespace Tavrel {

// The note's name in a project folder.
inline constexpr char16_t kPendingPhotosNote[] = u"tvpro.photos";
// The note of the photos that rows no longer show but that another copy may still hold (a form
// of its own took one by its reference): kept until a start where no copy holds the project.
inline constexpr char16_t kLeftPhotosNote[] = u"tvpro.photos.left";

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

// Notes in the open project's folder the references of photos that the next start is to remove
// when no row names them; a note that cannot be written is reported, the files stay.
void NoteLeftPhotos(const std::vector<UnicodeString>& refs);

// Removes the photos noted in the project folder `projectDir` (by an import cut off, or left
// while another copy held the project) that no row of the goods master or of the stock names,
// then the notes. Nothing while a copy of the program has the project open; a database that
// cannot be read leaves everything as it is (reported).
void ClearPendingPhotos(const UnicodeString& projectDir);

} // namespace Tavrel
