#pragma once
// The one road of every write of more than one statement on a database: the transaction
// claims the write lock before the first read (another copy holding the file past the busy
// wait refuses the begin), and a refused begin writes nothing at all.
//     if (!Tavrel::WriteInTransaction(DB, [&] { return ReadAgain() && WriteChanges(); }))
//         ... the reason is DB's latest failure; show it only now, after the rollback
// Inside a caller's transaction the road nests as a savepoint. No box may be shown inside
// `writes`: a commit notes its reason and its caller shows it after the transaction ended.
#include <functional>

class nsDAODataBase;

namespace Tavrel {

// Begins a transaction on `db`, runs `writes` and commits. True only when the transaction
// began, `writes` answered true and the commit went through; otherwise everything `writes`
// did is rolled back (an exception goes on to the caller after the rollback), and a begin
// the engine refused never runs `writes`.
[[nodiscard]] bool WriteInTransaction(nsDAODataBase& db, const std::function<bool()>& writes);

} // namespace Tavrel
