#pragma once
// The program's name and version, the maker's pages and the machine's memory and processor
// load, refreshed twice a second while the box is open.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TAboutBox : public TForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    TLabel* ProgramIcon = nullptr;
    TLabel* TitleIcon = nullptr;
    TLabel* ProductName = nullptr;
    TLabel* ProductSubName = nullptr;
    TLabel* VerLbl = nullptr;
    TLabel* HomePageLbl = nullptr;
    TLabel* HomePageURLLbl = nullptr;
    TLabel* ProductPageLbl = nullptr;
    TLabel* ProductPageURLLbl = nullptr;
    TLabel* MemoryLbl = nullptr;
    TProgressBar* MemoryProgressBar = nullptr;
    TLabel* CPULbl = nullptr;
    TProgressBar* CPUProgressBar = nullptr;
    TLabel* OSLbl = nullptr;
    TButton* OKButton = nullptr;
    TTimer* Timer = nullptr;

    // Where the memory and processor counters are read; tests point them elsewhere.
    QString MemInfoFile = QStringLiteral("/proc/meminfo");
    QString StatFile = QStringLiteral("/proc/stat");

    void FormShow(QObject* Sender);
    void TimerTimer(QObject* Sender);
    void URLLabelClick(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
};

extern TAboutBox* AboutBox;
