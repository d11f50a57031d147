/*
 * Turns the result of testFolderPath into a yes or no for the caller, showing an error box over
 * `owner` for each refusal. A usable folder passes silently.
 */
#include "app/ProjectFolderBoxes.h"

#include "foundation/FolderPathCheck.h"
#include "foundation/nsLib.h"

namespace Tavrel {

bool CheckProjectFolderWithBoxes(QWidget* owner, const UnicodeString& folder, bool create)
{
    switch (Tavrel::testFolderPath(folder, create)) {
    case Tavrel::kFolderUsable:
        return true;
    case Tavrel::kFolderSystem:
        nsLib::ErrMsgBox(owner,
                         u"フォルダ[%s]は/usrなどのシステムフォルダです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。",
                         folder);
        return false;
    case Tavrel::kFolderOnlineStorage:
        nsLib::ErrMsgBox(owner,
                         u"フォルダ[%s]はオンラインストレージなどの対象フォルダです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。",
                         folder);
        return false;
    // Any result not named above is refused too, so a new refusal kind needs its own case for its
    // own wording.
    default:
        nsLib::ErrMsgBox(owner,
                         u"フォルダ[%s]はフォルダで無いか、存在しないパスです。\n在庫案件の登録の行う事が出来ません。\n処理を中止しました。",
                         folder);
        return false;
    }
}

} // namespace Tavrel
