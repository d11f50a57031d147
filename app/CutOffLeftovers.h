#pragma once
// At start, what tries that were cut off (the program killed, the machine off) left behind:
// project folders half made by a restore or a take-over, a restore over a project caught
// between its renames, backups killed half-way, a compaction's new database file, photos an
// import stored for rows it never committed, the temporary files of whole writes in the
// project folders and beside the settings. None of it is the user's data.
namespace Tavrel {

void ClearCutOffLeftovers();

} // namespace Tavrel
