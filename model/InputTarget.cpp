/*
 * Keeps one on/off setting per form and control in a database table, with a copy in the shared
 * InputTargetMap. A load rebuilds the map from the table, lookups consult the map alone, and an
 * update writes the table first and the map after. Until ReadInputTargetMAP has run, a lookup
 * knows only what updates have put in and reports input as allowed for the rest.
 */
#include "model/InputTarget.h"

#include "foundation/TSLtabCL.h"
#include "foundation/dao/SqlQuoting.h"
#include "foundation/dao/nsDAO.h"
#include "foundation/dao/WriteTransaction.h"
#include "model/Globals.h"
#include "platform/vcl/Format.h"
#include "platform/vcl/NarrowText.h"

namespace Tavrel {

UnicodeString InputTargetKey(const UnicodeString& form, const UnicodeString& ctrl)
{
    // The padding keeps the two names apart: without it "AB" with "C" and "A" with "BC" would give
    // the same key.
    return form.rightJustified(12, u' ') + ctrl.rightJustified(24, u' ');
}

bool ReadInputTargetMAP()
{
    InputTargetMap.clear();
    TSLtabCL ltab;
    if (!ltab.ReadDAOSQL(DB, QStringLiteral("SELECT * FROM 入力対象"), true))
        return false;
    for (uint32_t row = 1; row <= static_cast<uint32_t>(ltab.GetRecordCount()); ++row) {
        typInputTarget target;
        target.FORM_NAME = ToWideString(ltab.GetCell(row, "FORM_NAME"));
        target.CTRL_NAME = ToWideString(ltab.GetCell(row, "CTRL_NAME"));
        const nsLong refused = ltab.GetCellLong(row, "INPUT_NG");
        // A null INPUT_NG leaves the input allowed; any number but 0 refuses it.
        target.INPUT_NG = !refused.IsNull() && refused.value != 0;
        InputTargetMap[InputTargetKey(target.FORM_NAME, target.CTRL_NAME)] = target;
    }
    return true;
}

typInputTarget GetInputTarget(const UnicodeString& form, const UnicodeString& ctrl)
{
    const auto found = InputTargetMap.find(InputTargetKey(form, ctrl));
    if (found != InputTargetMap.end())
        return found->second;
    return {form, ctrl, false};
}

bool UpdateInputTarget(const typInputTarget& target)
{
    const UnicodeString form = QuotedSqlText(target.FORM_NAME);
    const UnicodeString ctrl = QuotedSqlText(target.CTRL_NAME);
    const int refused = target.INPUT_NG ? 1 : 0;
    // Insert or update is decided on the table as stored under the lock: another copy may
    // have added the row since this one read its map.
    const bool written = WriteInTransaction(DB, [&] {
        TSLtabCL ltab;
        if (!ltab.ReadDAOSQL(DB, vcl::Format(u"SELECT * FROM 入力対象 WHERE FORM_NAME=%s AND CTRL_NAME=%s", form, ctrl),
                             true))
            return false;
        const UnicodeString sql =
            ltab.GetRecordCount() > 0
                ? vcl::Format(u"UPDATE 入力対象 SET INPUT_NG=%d WHERE FORM_NAME=%s AND CTRL_NAME=%s", refused, form, ctrl)
                : vcl::Format(u"INSERT INTO 入力対象 (FORM_NAME,CTRL_NAME,INPUT_NG) VALUES (%s,%s,%d)", form, ctrl, refused);
        // A failed statement counts as -1 and one that changed no row as 0, so either makes the
        // update fail.
        return DB.ExecuteCount(sql).value_or(-1) >= 1;
    });
    if (!written)
        return false;
    // Set only after the write went through, so a failed one leaves the map as it was.
    InputTargetMap[InputTargetKey(target.FORM_NAME, target.CTRL_NAME)] = target;
    return true;
}

} // namespace Tavrel
