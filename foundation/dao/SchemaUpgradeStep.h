#pragma once
// One step of the schema upgrade and what its statements run through.
#include "platform/vcl/UnicodeString.h"

#include <initializer_list>
#include <vector>

class nsDAODataBase;

namespace dao {
class Database;
}

namespace Tavrel {

// Runs the statements of one step on the database and remembers whether each did its work.
class UpgradeStepRunner {
public:
    explicit UpgradeStepRunner(nsDAODataBase& db);

    // Runs a statement. One that fails only because its change is in place already (the
    // column or table exists, the dropped table is gone) counts as done; any other
    // failure leaves the step undone.
    void Run(const UnicodeString& sql);
    void Run(std::initializer_list<const char16_t*> statements);
    // Runs a statement that the step does not depend on.
    void RunIgnoringResult(const UnicodeString& sql);
    // Runs an INSERT that must add its row.
    void Insert(const UnicodeString& sql);

    [[nodiscard]] bool TableExists(const UnicodeString& table);
    [[nodiscard]] bool ColumnExists(const UnicodeString& table, const UnicodeString& column);

    nsDAODataBase& DataBase() { return db_; }
    [[nodiscard]] bool Done() const { return failures_ == 0; }

private:
    [[nodiscard]] bool ChangeInPlace(const UnicodeString& sql);
    void Fail(const UnicodeString& sql, const UnicodeString& why);

    nsDAODataBase& db_;
    dao::Database& engine_;
    int failures_ = 0;
};

struct UpgradeStep {
    int Version; // the version the step records
    void (*Work)(UpgradeStepRunner&);
};

// The steps in their order; the first one (version 1) creates the VERSION table.
const std::vector<UpgradeStep>& UpgradeSteps();

} // namespace Tavrel
