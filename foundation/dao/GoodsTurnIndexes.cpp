#include "foundation/dao/GoodsTurnIndexes.h"

#include "foundation/dao/nsDAO.h"
#include "platform/vcl/Format.h"

namespace Tavrel {

bool EnsureGoodsTurnIndexes()
{
    const struct {
        const char16_t* name;
        const char16_t* table;
        const char16_t* column;
    } indexes[] = {
        {u"在庫データ_品番", u"在庫データ", u"品番"},
        {u"販売データ_品番", u"販売データ", u"品番"},
        {u"入庫履歴_品番", u"入庫履歴", u"品番"},
        {u"群体マスタ_親品番", u"群体マスタ", u"親品番"},
        {u"群体マスタ_子品番", u"群体マスタ", u"子品番"},
    };
    bool all = true;
    for (const auto& index : indexes)
        all = DB.ExecuteCount(vcl::Format(u"CREATE INDEX IF NOT EXISTS [%s] ON [%s] ([%s])", index.name, index.table,
                                          index.column))
                  .has_value()
              && all;
    return all;
}

} // namespace Tavrel
