#pragma once
// What the deletion of one history row found, so that a row another copy deleted first is
// told apart from a deletion that failed.

namespace Tavrel {

enum class RowDeletion {
    Deleted, // the row was stored and is deleted
    Gone,    // no such row is stored: another copy deleted it since this copy read it
    Failed,  // it could not be read or deleted (the reason reported), or a check refused it
};

} // namespace Tavrel
