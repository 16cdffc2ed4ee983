// The account-creation dialog, modeless; the picker is disabled while it is open.
#pragma once

#include "ClassLibrary.h"

class ListCompte;

class TFormCreationCompte : public TForm {
public:
    TLabel* LabelNomCompte = nullptr;
    TEdit* EditNomCompte = nullptr;
    TButton* BtmCreation = nullptr;

    explicit TFormCreationCompte(TComponent* Owner);
    ~TFormCreationCompte() override;

    void EditNomCompteChange(TObject* Sender);
    // Enter acts as a click on BtmCreation, but only while that button is enabled.
    void EditNomCompteKeyPress(TObject* Sender, char& Key);
    void BtmCreationClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    void SetListCompte(ListCompte* l) { listCompte = l; }
    // Borrowed and not deleted here; it must be set before a click on BtmCreation, which uses it
    // without a null test.
    ListCompte* listCompte = nullptr;
};

extern TFormCreationCompte* FormCreationCompte;
