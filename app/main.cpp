// The program's entry. For now it starts, sets the common caption and reports that it
// is ready; the project window comes with its own step.
#include "foundation/nsLib.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Tavrel"));
    TApplication::setOrganizationName(QStringLiteral("Orvane"));
    nsLib::SetMsgBoxTitle(u"Tavrel Zodazoruzivi Revarir");
    nsLib::InfMsgBox(nullptr, u"Tavrelは起動しました。\n在庫案件の画面はまだありません。");
    return 0;
}
