#pragma once
// Removing the stored files of photo slots once no row names them any more.
#include "platform/vcl/UnicodeString.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace Tavrel {

// The query that counts the rows of the goods master and of the stock naming a photo
// reference; `ref` stands for the reference in it (a bound mark or a quoted text). The goods
// master and other stock rows (those in the trash among them) share one file by its
// reference, not by a copy.
UnicodeString PhotoNamesQuery(const UnicodeString& ref);

// The files the documents name (their stamps and logo), as the system finds them, so that a
// photo file among them is known for one that something still shows.
class DocumentFiles {
public:
    DocumentFiles();
    bool Names(const UnicodeString& fullPath) const;

private:
    QStringList files_;
};

// Removes a photo file and its thumbnail; a photo that is there and cannot be removed is
// reported.
void RemovePhotoWithThumbnail(const UnicodeString& fullPath);

// Removes each referenced file with its thumbnail once no row of the open project and no
// document names it: a file already gone, a reference that leads out of the IMAGE folder, or
// a file whose rows cannot be read, is passed over. Which files no row names is read while
// other copies may open the project; they are removed only while no other copy of the
// program and no backup holds the project, and only when no other copy has changed the
// project since that reading. Otherwise their references are noted instead, for the next
// start where no copy holds the project (ClearPendingPhotos).
void RemovePhotoFiles(const std::vector<UnicodeString>& refs);

// Called after each reference RemovePhotoFiles found no row naming, before its last look;
// for tests, which let another desk in at that moment. Answers the watch before.
using PhotoReadWatch = std::function<void()>;
PhotoReadWatch SetPhotoReadWatch(PhotoReadWatch watch);

} // namespace Tavrel
