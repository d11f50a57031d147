#pragma once
// The registered stock projects: one section per project below the Items root, named by
// its symbol, and the symbol of the project chosen last. Every call opens the settings
// anew and keeps nothing.
#include "model/AnkenData.h"
#include "platform/vcl/UnicodeString.h"

#include <functional>
#include <vector>

namespace Tavrel {

// A project folder as the file system finds it: links resolved as far as the path exists, the
// rest as written. Two spellings of one folder give one text.
QString ResolvedProjectFolder(const QString& dir);

// Empties list and appends one record per registered project, in the store's order.
[[nodiscard]] bool GetAnkenList(std::vector<ClsAnkenData>& list);

// The symbol of the project chosen last ("" when none) and its setter.
UnicodeString GetSelAnken();
void SetSelAnken(const UnicodeString& symbol);

// Creates the project folder DIR from the template and registers it. False, with nothing
// written, for a symbol already registered (case ignored), a missing template, a folder
// that already holds a project database, or a failed copy or re-key (the copied files
// are removed again).
[[nodiscard]] bool AddAnken(ClsAnkenData* rec);
// Writes the record of a project whose folder is in place (model/NewProjectFolder.h makes
// one); false for a registered symbol (case ignored), decided under the settings' lock.
[[nodiscard]] bool RegisterAnken(const ClsAnkenData& rec);
// Registers an existing project folder (nothing is copied); false for a registered symbol
// (case ignored), decided under the settings' lock.
[[nodiscard]] bool RefAnken(ClsAnkenData* rec);
// Unregisters a project with its whole section; the folder goes only with deleteFolder. False
// when the project is not registered (another copy may have unregistered it).
[[nodiscard]] bool DeleteAnken(ClsAnkenData* rec, bool deleteFolder);
// Writes the values of the record but DIR that this copy changed since it read or last wrote
// the record (every one for a record made in memory), in one change of the settings file on
// the section as stored then: what another copy stored meanwhile stays (of two copies
// changing one value, the later write wins), and the record takes it for every value it did
// not change. False, writing nothing, when the project is not registered (another copy
// unregistered it). A failed write raises, storing nothing.
[[nodiscard]] bool ModifyAnken(ClsAnkenData* rec);

// Whether a symbol can name a project: 1 to 32 letters, digits, "-" or "_".
bool IsValidAnkenSymbol(const UnicodeString& symbol);
// A registered project whose symbol equals this one, case ignored as the settings store
// matches section names.
bool IsRegisteredAnkenSymbol(const std::vector<ClsAnkenData>& list, const UnicodeString& symbol);

// The refusal of a folder for a new or newly registered project that lies inside the folder of
// a project of `list` or holds one, naming both folders and that project; empty when it lies
// apart from all of them (the same folder is neither). Such a project would travel in the
// other's backups, and a restore over the outer one, which replaces its folder whole, would
// take the inner one with it. The folders are taken as the system walks them, as far as they
// exist: a ".." after a link leaves the folder the link leads to.
UnicodeString NestedAnkenFolderText(const std::vector<ClsAnkenData>& list, const UnicodeString& dir);

// The refusal of a folder for a new or newly registered project: NestedAnkenFolderText's, or,
// when the folder is the backup folder (LoadBackupDir), holds it or lies inside it, a text
// naming both. Around the backup folder a project would make every later backup refused, its
// own and the other projects' alike; inside it, it would be backed up into itself.
UnicodeString NewAnkenFolderText(const std::vector<ClsAnkenData>& list, const UnicodeString& dir);

// Whether `dir` is the backup folder (LoadBackupDir) or the folder of a project of `list`, or
// lies inside one of them, the folders taken as the system walks them. A new project's folder
// made there would be refused; a folder that only holds them is a sound base for one beside them.
bool IsWithinAnkenOrBackupFolder(const std::vector<ClsAnkenData>& list, const UnicodeString& dir);

// The refusal of a backup folder that is the folder of a project of `list` or lies inside it,
// naming both folders and that project; empty when it lies apart from all of them. A backup
// there would copy its own unfinished copy into itself until the path grew too long, and a
// restore over the project, which replaces its folder whole, would take the backups with it.
// The folders are taken as the system walks them, as far as they exist: a ".." after a link
// leaves the folder the link leads to.
UnicodeString BackupFolderInAnkenText(const std::vector<ClsAnkenData>& list, const UnicodeString& backupDir);

// SELECT_FOLDER as stored: commas skipped, a sign only in front, anything else unset.
nsLong ParseSelectFolder(const UnicodeString& text);

// Where new projects are copied from: "ORG" beside the program. Tests point it elsewhere;
// the setter hands back the source in place before.
using AnkenTemplateSource = std::function<UnicodeString()>;
AnkenTemplateSource SetAnkenTemplateSource(AnkenTemplateSource source);
UnicodeString GetAnkenTemplateFolder();

} // namespace Tavrel
