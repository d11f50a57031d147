#pragma once
// The take-over of the free edition's data: finds its installation, asks for the new
// project's name, symbol and folder, and makes the folder.
#include "model/AnkenData.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class TImportTV12Form : public TForm {
    Q_OBJECT
public:
    explicit TImportTV12Form(QWidget* parent = nullptr);

    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TEdit* TV12DirEdit = nullptr;
    TSpeedButton* TV12DirBtn = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* NameEdit = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* SymbolEdit = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* PrjPosEdit = nullptr;
    TSpeedButton* FLB_01 = nullptr;
    TButton* OkBtn = nullptr;
    TButton* Button1 = nullptr;

    // The registered projects a new symbol is checked against; set before showing.
    const std::vector<ClsAnkenData>* AnkenList = nullptr;

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void SymbolEditKeyPress(QObject* Sender, char16_t& Key);
    void SymbolEditChange(QObject* Sender);
    void FLB_01Click(QObject* Sender);
    void TV12DirBtnClick(QObject* Sender);

private:
    bool CheckInput();
    UnicodeString lastSymbol_;
};

extern TImportTV12Form* ImportTV12Form;
