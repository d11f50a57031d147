#pragma once
// Where the photos and movies of the open project live. A stored reference is
// "<folder number>\<file name>" relative to the project's IMAGE folder (the numbered
// folders are "000", "001", ... and go on past "999" as "1000"); a thumbnail is "SI" +
// the file name in the same folder, a JPEG with the extension ".jpg" for a movie.
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

namespace Tavrel {

// The open project's IMAGE folder; empty when no project is selected.
UnicodeString GetImageRootPath();

// The full path of a reference. Empty for a reference that would lead out of the IMAGE
// folder (an absolute one, or one with a ".." part), so no caller reaches such a file.
// Whether the file exists is not tested.
UnicodeString GetImageFullPath(const UnicodeString& ref);

// The same in the project folder `projectDir`, whether or not it is the open project's.
UnicodeString GetImageFullPathIn(const UnicodeString& projectDir, const UnicodeString& ref);

// The thumbnail path of a full path (empty for an empty one). Creates nothing.
UnicodeString GetSmallImageFullPath(const UnicodeString& fullPath);

// The thumbnail path of a reference; empty where GetImageFullPath gives no path.
UnicodeString GetDisplaySmallImageFullPath(const UnicodeString& ref);

// A new reference under which the caller stores a file with this extension (kept as
// given, case included): the newest numbered folder, or the next one when it holds 256
// entries or more, and a name from the current second and a counter "00", "01", ... that
// goes on past "99" ("100", ...) when one second stores more files.
// Creates the folders, and the file, empty, so that the name is this caller's alone (another
// copy of the program choosing in the same second takes the next name): the caller writes
// its file over it (a temporary file renamed, vcl::WriteFileWhole), or removes it when it
// does not. Empty on failure, with Err_GetSaveImageRefPath (model/Globals.h) set to the
// reason (SaveImageRefError); when the folder refused the new file, the system's reason is
// reported (vcl::ReportFailure), for a vcl::FailureWatch begun before the call. The narrow
// form takes CP932 text.
enum SaveImageRefError : int {
    srNone = 0,             // a reference was given
    srNoImageFolder = 1,    // no IMAGE folder, nor could it be made
    srEmptyImageFolder = 2, // an IMAGE folder without numbered folders, and "000" could not be made
    srNextFolder = 3,       // the newest folder is full and the next could not be made
    srFileRefused = 5,      // the folder exists but refused the new file (no permission, a
                            // read-only disk, a full disk or quota)
    srFolderGone = 6,       // the numbered folder was gone when the new file was made
};
UnicodeString GetSaveImageRefPath(const char* ext);
UnicodeString GetSaveImageRefPath(const UnicodeString& ext);
// The same, each reference handed to `claiming` before its file is created (an import notes
// it, so that a file cut off before it is written can be found); false there gives no name.
UnicodeString GetSaveImageRefPath(const UnicodeString& ext, const std::function<bool(const UnicodeString& ref)>& claiming);

// Deletes the thumbnails of the open project, so that each is made again when next
// drawn. A file counts as a thumbnail only when it is "SI" + X and X, or a movie with X's
// stem, lies in the same folder; every failure is ignored.
void DeleteSmallPhoto();

// The numbers of the numbered folders in an IMAGE folder: folders whose names are all
// digits and written as the number would be ("000", "042", "1000"), in no given order.
std::vector<int> ListImageFolderNumbers(const UnicodeString& root);

// The file name part of a stored photo reference ("000\p1.jpg" gives "p1.jpg").
UnicodeString PhotoFileName(const UnicodeString& ref);

// The name of numbered folder n ("%03d").
UnicodeString ImageFolderName(int n);

} // namespace Tavrel
