/*
 * Lists the accounts and starts what the user picks. Opening gets the path from ListCompte, has
 * Compte load it and then swaps this window for the account window. Creating disables this window
 * until the dialog closes, and deleting goes to ListCompte, which fills the list again. The list
 * is also filled whenever the window goes from hidden to visible.
 */
#include "Tformutilisateur.h"

#include "Compte.h"
#include "Listcompte.h"
#include "Tformcompte.h"
#include "Tformcreationcompte.h"

TFormUtilisateur* FormUtilisateur = nullptr;

TFormUtilisateur::TFormUtilisateur(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(LabelSelectionCompte);
    REGISTER_CONTROL(ListBoxCompte);
    REGISTER_CONTROL(BtmOuvrirCompte);
    REGISTER_CONTROL(BtmCreerCompte);
    REGISTER_CONTROL(BtmSupprimer);
    REGISTER_HANDLER(FormShow);
    REGISTER_HANDLER(ListBoxCompteClick);
    REGISTER_HANDLER(ListBoxCompteDblClick);
    REGISTER_HANDLER(ListBoxCompteKeyPress);
    REGISTER_HANDLER(BtmOuvrirCompteClick);
    REGISTER_HANDLER(BtmCreerCompteClick);
    REGISTER_HANDLER(BtmSupprimerClick);
    LoadLayout("Tformutilisateur.dfm");

    // Deleting accounts is off for the whole run when the marker is there at start-up.
    if (FileExists("mun")) BtmSupprimer->Enabled = false;
}

TFormUtilisateur::~TFormUtilisateur() = default;

void TFormUtilisateur::FormShow(TObject*) { listCompte->AfficherComptes(); }

void TFormUtilisateur::ListBoxCompteClick(TObject*) { BtmOuvrirCompte->Enabled = true; }

void TFormUtilisateur::ListBoxCompteDblClick(TObject* Sender) {
    // A double click does not pass through the button, so the state that AfficherComptes sets for
    // an empty list is tested here.
    if (BtmOuvrirCompte->Enabled) BtmOuvrirCompteClick(Sender);
}

void TFormUtilisateur::ListBoxCompteKeyPress(TObject* Sender, char& Key) {
    if (Key == 13 && BtmOuvrirCompte->Enabled) BtmOuvrirCompteClick(Sender);
}

void TFormUtilisateur::BtmOuvrirCompteClick(TObject*) {
    int index = ListBoxCompte->ItemIndex;
    if (index < 0) return;
    AnsiString name = ListBoxCompte->Items->Get(index);
    // There are three outcomes: 1 opens the account window, 0 shows the error box, and another
    // value leaves the picker as it is without a message.
    int result = compte->Ouvrir(listCompte->CheminCompte(name), name);
    if (result == 1) {
        FormCompte->Show();
        // Hiding does not end the program, though this is the main form; only Close does that.
        Visible = false;
    } else if (result == 0) {
        ShowBox(this, "Le compte \"" + name + "\" n'a pas put être ouvert ou le fichier est corromptu.",
                "Erreur Ouverture du Compte", MB_OK | MB_ICONERROR);
    }
}

void TFormUtilisateur::BtmCreerCompteClick(TObject*) {
    // FormClose of the creation dialog undoes this.
    Enabled = false;
    FormCreationCompte->Show();
}

void TFormUtilisateur::BtmSupprimerClick(TObject*) {
    // Nothing is selected only when the list is empty: nothing to delete then.
    int index = ListBoxCompte->ItemIndex;
    if (index < 0) return;
    listCompte->SupprimerCompte(ListBoxCompte->Items->Get(index));
}
