/*
 * Ties the bin window's controls and handlers to its layout and passes the buttons on to the
 * Corbeille object, which does the work. Restoring and deleting act on the top row of the grid's
 * selection. Showing the window draws the list anew, and closing it brings the account window
 * back.
 */
#include "Tcorbeille.h"

#include "Corbeille.h"
#include "Tformcompte.h"

TFormCorbeille* FormCorbeille = nullptr;

TFormCorbeille::TFormCorbeille(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(LabelNom);
    REGISTER_CONTROL(LabelDateSuppression1);
    REGISTER_CONTROL(LabelDateSuppression2);
    REGISTER_CONTROL(LabelLibelle);
    REGISTER_CONTROL(LabelMontant);
    REGISTER_CONTROL(LabelEtat);
    REGISTER_CONTROL(LabelDate);
    REGISTER_CONTROL(StringGridCorbeille);
    REGISTER_CONTROL(btmRestaurer);
    REGISTER_CONTROL(BtmSupprimer);
    REGISTER_CONTROL(BtmVider);
    REGISTER_HANDLER(FormShow);
    REGISTER_HANDLER(FormClose);
    REGISTER_HANDLER(btmRestaurerClick);
    REGISTER_HANDLER(BtmSupprimerClick);
    REGISTER_HANDLER(BtmViderClick);
    LoadLayout("Tcorbeille.dfm");
}

TFormCorbeille::~TFormCorbeille() = default;

// The grid row is handed on as it is; turning it into an entry is left to Corbeille.
int TFormCorbeille::LigneSelectionnee() const {
    TGridRect selection = StringGridCorbeille->Selection;
    return selection.Top;
}

void TFormCorbeille::FormShow(TObject*) { corbeille->Afficher(); }

void TFormCorbeille::FormClose(TObject*, TCloseAction&) { FormCompte->Visible = true; }

void TFormCorbeille::btmRestaurerClick(TObject*) { corbeille->Restaurer(LigneSelectionnee()); }

void TFormCorbeille::BtmSupprimerClick(TObject*) { corbeille->Supprimer(LigneSelectionnee()); }

void TFormCorbeille::BtmViderClick(TObject*) { corbeille->Vider(); }
