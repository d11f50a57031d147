#pragma once
// A project folder while it is being made (from the template, then filled by a restore or a
// take-over), before the project is registered. A project is registered only once its data
// is in place: until then a note in the folder lists what the folder held before, so that a
// failed try, and a later try after one that was cut off, removes what was added and nothing
// of the user's.
#include "platform/vcl/UnicodeString.h"

#include <QStringList>

class ClsAnkenData;

namespace Tavrel {

// The note's name in a project folder being made.
inline constexpr char16_t kUnfinishedProjectNote[] = u"tvpro.unfinished";

// Whether `dir` is a folder left by a make that was cut off (it holds the note).
bool IsUnfinishedProjectFolder(const UnicodeString& dir);

// Clears every folder a make that was cut off left (each is listed in the settings while it
// is being made): what the make added goes, what the folder held before stays, and a folder
// that was empty or absent before goes altogether. A folder whose database holds more than
// the template and opens with a project key is kept whole (its notes dropped), registered or not.
void ClearCutOffProjectFolders();

class NewProjectFolder {
public:
    explicit NewProjectFolder(UnicodeString dir);
    // Removes what was added unless the project was registered.
    ~NewProjectFolder();
    NewProjectFolder(const NewProjectFolder&) = delete;
    NewProjectFolder& operator=(const NewProjectFolder&) = delete;

    // Clears what a cut-off make left in the folder, writes the note and copies the template
    // into the folder with the project password. False, with nothing added and `reason` set,
    // when the folder already holds a project database, the template is missing or a step failed.
    [[nodiscard]] bool Make(UnicodeString* reason = nullptr);

    // Registers `rec` (whose DIR is this folder) and drops the note: the folder is the
    // project's from now on. False when the symbol is registered already.
    [[nodiscard]] bool Register(ClsAnkenData& rec);

    // Removes what was added now; a folder that was empty or absent before goes altogether.
    void Discard();

    const UnicodeString& Dir() const { return dir_; }

private:
    UnicodeString dir_;
    QStringList before_;
    bool made_ = false;
    bool registered_ = false;
};

} // namespace Tavrel
