// The account picker, the main form.
#pragma once

#include "ClassLibrary.h"

class ListCompte;
class Compte;

class TFormUtilisateur : public TForm {
public:
    TLabel* LabelSelectionCompte = nullptr;
    TListBox* ListBoxCompte = nullptr;
    // Its Enabled state also decides whether a double click or the Enter key in the list opens an
    // account.
    TButton* BtmOuvrirCompte = nullptr;
    TButton* BtmCreerCompte = nullptr;
    TButton* BtmSupprimer = nullptr;

    explicit TFormUtilisateur(TComponent* Owner);
    ~TFormUtilisateur() override;

    void FormShow(TObject* Sender);
    void ListBoxCompteClick(TObject* Sender);
    void ListBoxCompteDblClick(TObject* Sender);
    void ListBoxCompteKeyPress(TObject* Sender, char& Key);
    void BtmOuvrirCompteClick(TObject* Sender);
    void BtmCreerCompteClick(TObject* Sender);
    void BtmSupprimerClick(TObject* Sender);

    void SetListCompte(ListCompte* l) { listCompte = l; }
    void SetCompte(Compte* c) { compte = c; }
    // Both pointers are borrowed from WinMain and set only after the forms are built, so the
    // constructor must not use them; FormShow already needs listCompte.
    ListCompte* listCompte = nullptr;
    Compte* compte = nullptr;
};

extern TFormUtilisateur* FormUtilisateur;
