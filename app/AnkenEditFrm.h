#pragma once
// The layout the create, register and change dialogs of a project share: a panel with
// the name, the symbol and the project folder, a browse button, OK and Cancel.
#include "model/AnkenData.h"
#include "model/AnkenRecords.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <vector>

class TAnkenEditForm : public TForm {
    Q_OBJECT
public:
    TAnkenEditForm(QWidget* parent, const UnicodeString& symbolCaption);

    TPanel* Panel = nullptr;
    TLabel* NameLabel = nullptr;
    TEdit* NameEdit = nullptr;
    TLabel* SymbolLabel = nullptr;
    TEdit* SymbolEdit = nullptr;
    TLabel* PrjPosLabel = nullptr;
    TEdit* PrjPosEdit = nullptr;
    TSpeedButton* FLB_01 = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;

    // The registered projects the symbol is checked against; set by the opener.
    std::vector<ClsAnkenData>* AnkenList = nullptr;

    void SymbolEditKeyPress(QObject* Sender, char16_t& Key);
    void FormClose(QObject* Sender, TCloseAction& Action);

protected:
    // The checks every dialog makes first: symbol and name given.
    bool CheckSymbolAndName();
    // The whole symbol, pasted text included: letters, digits, "-" and "_", 32 at most.
    bool CheckSymbolCharacters();
    // A project of the list with exactly this symbol.
    bool IsListedSymbol(const UnicodeString& symbol) const;
    // The checks of a new project's symbol, in order: symbol and name given, its characters,
    // no project listed under it; each refusal with its box.
    bool CheckNewSymbol();
    // A folder inside a listed project's folder, holding one, or holding the backup folder is
    // refused with its box.
    bool CheckFolderApartFromProjects(const UnicodeString& folder);
    UnicodeString Symbol() const;
    UnicodeString BrowseTitle() const;
};
