#pragma once
// A project folder while it is being made (from the template, then filled by a restore or a
// take-over), before the project is registered. A project is registered only once its data
// is in place: until then a note in the folder lists every entry the make adds, written
// before the entry comes in, so that a failed try, and the next start or a later try after
// one that was cut off, removes what the make wrote and nothing else: a file the person put
// there, before or after, stays, and so does every folder that holds one.
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/WorkLock.h"

#include <QStringList>

#include <memory>

class ClsAnkenData;

namespace Tavrel {

// The note's name in a project folder being made.
inline constexpr char16_t kUnfinishedProjectNote[] = u"tvpro.unfinished";

// Whether `dir` is a folder left by a make that was cut off (it holds the note).
bool IsUnfinishedProjectFolder(const UnicodeString& dir);

// Clears every folder a make that was cut off left (each is listed in the settings while it
// is being made, and its make holds a lock for as long as it runs, so that a make of another
// copy, or of this one, is passed): what its note names goes, as far as it holds nothing else, and a folder that
// was empty or absent before goes too when nothing else is left in it. A folder whose database
// holds more than the template and opens with a project key is kept whole (its notes dropped),
// registered or not, judged once a journal a cut-off write left is played back; so is a folder
// whose note cannot be read or understood (the note stays, and the run log says so).
void ClearCutOffProjectFolders();

class NewProjectFolder {
public:
    explicit NewProjectFolder(UnicodeString dir);
    // Removes what was added unless the project was registered.
    ~NewProjectFolder();
    NewProjectFolder(const NewProjectFolder&) = delete;
    NewProjectFolder& operator=(const NewProjectFolder&) = delete;

    // Takes the folder's make lock (held until the make ends: registered or discarded), clears
    // what a cut-off make left in the folder, notes what the template brings and copies it
    // into the folder with the project password. False, with nothing added and `reason` set,
    // when another make of the folder runs, the folder already holds a project database, the
    // template is missing or a step failed.
    [[nodiscard]] bool Make(UnicodeString* reason = nullptr);

    // Notes the entries that copying the folder `source` into the subfolder `into` of this
    // folder ("" for the folder itself) will add; call it before the copy. False, with
    // `reason` set, when the note cannot be written: the copy must not begin then.
    [[nodiscard]] bool NoteCopy(const UnicodeString& source, const UnicodeString& into = {}, UnicodeString* reason = nullptr);

    // Opens the folder's database as the program's database DB, which brings the template to
    // the current schema, and takes its fingerprint anew, so that what fills it afterwards tells
    // it from the template. False, with `reason` set when there is one, when the database does
    // not open or its fingerprint cannot be written (the database is closed again then).
    [[nodiscard]] bool OpenToFill(UnicodeString* reason = nullptr);

    // Registers `rec` (whose DIR is this folder) and drops the note: the folder is the
    // project's from now on. False when the symbol is registered already.
    [[nodiscard]] bool Register(ClsAnkenData& rec);

    // Removes what the make added now; a folder that was empty or absent before goes too
    // when nothing else is left in it.
    void Discard();

    const UnicodeString& Dir() const { return dir_; }

private:
    [[nodiscard]] bool MakeLocked(UnicodeString* reason);
    [[nodiscard]] bool WriteNote(UnicodeString* reason) const;

    UnicodeString dir_;
    bool folderMade_ = false; // the folder was absent or empty before the make
    QStringList added_;       // the entries the make adds, relative to the folder
    bool making_ = false;
    bool registered_ = false;
    std::unique_ptr<vcl::WorkLock> lock_; // held from Make until the make ends
};

} // namespace Tavrel
