/*
 * Finds the help page in the program's folder, hands it to the desktop and turns a failed opening
 * into one of two error boxes.
 */
#include "model/HelpFile.h"

#include "foundation/nsLib.h"
#include "foundation/nsShellApi.h"
#include "model/TavrelSettings.h"
#include "platform/vcl/FailureReasons.h"
#include "platform/vcl/Format.h"

using namespace Qt::StringLiterals;

namespace Tavrel {

UnicodeString HelpFilePath()
{
    return GetMyFolderPath() + u"/VADav.ide"_s;
}

bool OpenHelpFile(QWidget* owner)
{
    const UnicodeString path = HelpFilePath();
    // Made before Shell is called, since the second box takes from it the reason for what failed
    // in between.
    const vcl::FailureWatch watch;
    if (nsShellApi::Shell(path))
        return true;
    // LastErr tells of the Shell call just made, so no other Shell call may come between.
    if (nsShellApi::LastErr != nsShellApi::kErrNoAssociation) {
        nsLib::ErrMsgBox(owner, u"ヘルプファイル[%s]のオープンに失敗しました。", path);
        return false;
    }
    // The page is there: the desktop has nothing to show a web page with.
    nsLib::FailureMsgBox(owner,
                         vcl::Format(u"ヘルプファイル[%s]のオープンに失敗しました。\n"
                                     u"Webページ(HTML)を表示するプログラムが設定されていません。\n"
                                     u"Webブラウザをインストールするか、デスクトップの設定で既定のWebブラウザを選んでください。\n"
                                     u"ヘルプのページ(HTMLファイル)は[%s]にあります。Webブラウザで開いて見ることもできます。",
                                     path, path),
                         watch.Reason());
    return false;
}

} // namespace Tavrel
