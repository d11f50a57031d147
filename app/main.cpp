// The program: its links, then the entry, which runs until the project window closes.
#include "app/Entry.h"
#include "app/Wiring.h"
#include "foundation/ProcessMemory.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FontSetUp.h"
#include "platform/vcl/JapaneseDesktop.h"

int main(int argc, char** argv)
{
    Tavrel::KeepHeapTop();
    // Before the font set-up's thread, which reads the environment this changes for a moment.
    vcl::ReadMachineLanguageAsJapanese();
    vcl::FontSetUpAhead fonts; // beside the making of the application, which waits for it
    TApplication app(argc, argv, &fonts);
    TApplication::setApplicationName(QStringLiteral("Tavrel"));
    TApplication::setOrganizationName(QStringLiteral("Orvane"));
    Tavrel::WireLinks();
    return Tavrel::ProgramEntry();
}
