/*
 * Asks for an account name and hands it to ListCompte::CreerCompte. On success the picker's list
 * is filled again and the dialog closes; a refusal leaves it open with the name still in the box.
 * Closing enables the picker again.
 */
#include "Tformcreationcompte.h"

#include "Listcompte.h"
#include "Tformutilisateur.h"

TFormCreationCompte* FormCreationCompte = nullptr;

TFormCreationCompte::TFormCreationCompte(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(LabelNomCompte);
    REGISTER_CONTROL(EditNomCompte);
    REGISTER_CONTROL(BtmCreation);
    REGISTER_HANDLER(EditNomCompteChange);
    REGISTER_HANDLER(EditNomCompteKeyPress);
    REGISTER_HANDLER(BtmCreationClick);
    REGISTER_HANDLER(FormClose);
    LoadLayout("Tformcreationcompte.dfm");
}

TFormCreationCompte::~TFormCreationCompte() = default;

void TFormCreationCompte::EditNomCompteChange(TObject*) {
    AnsiString name = EditNomCompte->Text;
    // Only an empty box is stopped here; blanks and forbidden characters are left for CreerCompte
    // to refuse.
    BtmCreation->Enabled = !name.empty();
}

void TFormCreationCompte::EditNomCompteKeyPress(TObject* Sender, char& Key) {
    if (Key == 13 && BtmCreation->Enabled) BtmCreationClick(Sender);
}

void TFormCreationCompte::BtmCreationClick(TObject*) {
    if (listCompte->CreerCompte(EditNomCompte->Text)) {
        listCompte->AfficherComptes();
        Close();
    }
}

void TFormCreationCompte::FormClose(TObject*, TCloseAction&) {
    FormUtilisateur->Enabled = true;
    // The form is reused, so the old name would still be there at the next opening.
    EditNomCompte->Text = "";
}
