// The program: its links, then the entry, which runs until the project window closes.
#include "app/Entry.h"
#include "app/Wiring.h"
#include "foundation/ProcessMemory.h"
#include "platform/vcl/Application.h"

int main(int argc, char** argv)
{
    Tavrel::KeepHeapTop();
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Tavrel"));
    TApplication::setOrganizationName(QStringLiteral("Orvane"));
    Tavrel::WireLinks();
    return Tavrel::ProgramEntry();
}
