#include "foundation/dao/SchemaUpgrade.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/ProjectSchema.h"
#include "foundation/dao/SchemaUpgradeStep.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "foundation/nsLib.h"
#include "platform/dao/Database.h"
#include "platform/vcl/Exception.h"
#include "platform/vcl/Format.h"

#include <algorithm>
#include <utility>

namespace Tavrel {

namespace {

std::function<void()>& BeforeStep()
{
    static std::function<void()> step;
    return step;
}

// The steps a database of this version has done: without a version the VERSION table is
// made first; a negative one starts at step 2.
int StepsDone(const std::optional<int>& version)
{
    return version ? std::max(*version, 1) : 0;
}

void ShowUpgradeFailed()
{
    nsLib::ErrMsgBox(nullptr, u"案件データのバージョンアップに失敗しました。\n"
                              u"案件データベースファイルへの書き込みが許可されていません。");
}

bool WriteVersion(dao::Database& engine, int version)
{
    const UnicodeString sql = version == 1 ? QStringLiteral("INSERT INTO VERSION (VERSION) VALUES (1)")
                                           : vcl::Format(u"UPDATE %s SET %s=%d", u"VERSION", u"VERSION", version);
    try {
        return engine.Execute(sql) >= 1;
    } catch (const Exception& e) {
        nsDebug::sprintf(u"upgrade: version %d not written: %s", version, e.Message);
        return false;
    }
}

// A step and its version are recorded together or not at all, so a step that did not
// finish is run again whole at the next opening. Another copy opening the same file may
// have done the step since the version was read: the version is read again under the
// lock, and a step done is not run twice (it would add its made-up rows again).
bool RunStep(nsDAODataBase& db, const UpgradeStep& step)
{
    dao::Database& engine = *db.GetDataBase();
    if (BeforeStep())
        BeforeStep()();
    return Tavrel::WriteInTransaction(db, [&] {
        if (StepsDone(ReadDataBaseVersion(db)) >= step.Version)
            return true;
        UpgradeStepRunner runner(db);
        step.Work(runner);
        return runner.Done() && WriteVersion(engine, step.Version);
    });
}

} // namespace

std::optional<int> ReadDataBaseVersion(nsDAODataBase& db)
{
    TSLtabCL table;
    if (!table.ReadDAOSQL(db, vcl::Format(u"SELECT * FROM %s", u"VERSION"), true) || table.GetRowNum() < 1)
        return std::nullopt;
    const nsLong version = table.GetCellLong(1, QStringLiteral("VERSION"));
    if (version.IsNull() || version.value == 0)
        return std::nullopt;
    return version.value;
}

bool UpgradeDataBase(nsDAODataBase& db)
{
    if (!db.getIsDBOpen() || db.GetDataBase() == nullptr) {
        ShowUpgradeFailed();
        return false;
    }
    const std::optional<int> version = ReadDataBaseVersion(db);
    if (version && *version >= ProjectSchema::kCurrentVersion)
        return true;
    const int done = StepsDone(version);
    const auto& steps = UpgradeSteps();
    for (auto step = std::find_if(steps.begin(), steps.end(), [done](const UpgradeStep& s) { return s.Version > done; });
         step != steps.end(); ++step) {
        if (!RunStep(db, *step)) {
            ShowUpgradeFailed();
            return false;
        }
    }
    return true;
}

std::function<void()> SetBeforeUpgradeStep(std::function<void()> step)
{
    return std::exchange(BeforeStep(), std::move(step));
}

} // namespace Tavrel
