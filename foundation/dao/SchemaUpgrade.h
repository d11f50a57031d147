#pragma once
// Brings an open project database to the current schema version, step by step, each step
// in one transaction together with the version it records.
#include <functional>
#include <optional>

class nsDAODataBase;

namespace Tavrel {

// The version recorded in the database; nullopt when it has none (no VERSION table,
// no row, or a version of 0 or no value).
std::optional<int> ReadDataBaseVersion(nsDAODataBase& db);

// Runs every step the database lacks. False, after the error box, when a step could not
// be completed and recorded; the steps before it stay done. An engine exception raised
// while a step reads data leaves by that exception, the step rolled back.
[[nodiscard]] bool UpgradeDataBase(nsDAODataBase& db);

// What runs before each step claims the write lock, after the version that chose the steps
// was read: nothing in the program; tests put there another copy upgrading the same file.
// Hands back the one in place before.
std::function<void()> SetBeforeUpgradeStep(std::function<void()> step);

} // namespace Tavrel
