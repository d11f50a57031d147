// The program's entry. For now it starts, sets the common caption and checks that the
// database engine can be reached; the project window comes with its own step.
#include "app/Wiring.h"
#include "foundation/dao/ProjectDataBase.h"
#include "foundation/nsLib.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Tavrel"));
    TApplication::setOrganizationName(QStringLiteral("Orvane"));
    nsLib::SetMsgBoxTitle(u"Tavrel Zodazoruzivi Revarir");
    Tavrel::WireLinks();
    if (!Tavrel::ConnectDAO()) {
        nsLib::ErrMsgBox(nullptr, u"データベースエンジンに接続できませんでした。\nTavrelを終了します。");
        return 1;
    }
    nsLib::InfMsgBox(nullptr, u"Tavrelは起動しました。\nデータベースエンジンの準備ができています。\n在庫案件の画面はまだありません。");
    return 0;
}
