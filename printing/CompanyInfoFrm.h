#pragma once
// The company information dialog: the user's own company data printed on every document
// and the tax ratio of the tax line, kept with the open project's options.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TCompanyInfoForm : public TForm {
    Q_OBJECT
public:
    explicit TCompanyInfoForm(QWidget* parent = nullptr);

    TEdit* CompanyNameEdit = nullptr;
    TEdit* RepresentEdit = nullptr;
    TEdit* ZipNumberEdit = nullptr;
    TEdit* AddressEdit1 = nullptr;
    TEdit* AddressEdit2 = nullptr;
    TEdit* TELEdit = nullptr;
    TEdit* FAXEdit = nullptr;
    TEdit* TransferEdit1 = nullptr;
    TEdit* TransferEdit2 = nullptr;
    TEdit* TaxEdit = nullptr;
    TLabel* TaxNoteLabel = nullptr;
    TButton* ZipToAddressBtn = nullptr;
    TButton* ResistBtn = nullptr;
    TButton* CancelBtn = nullptr;

    void FormShow(QObject* Sender);
    void ResistBtnClick(QObject* Sender);
    void ZipToAddressBtnClick(QObject* Sender);
};

extern TCompanyInfoForm* CompanyInfoForm;
