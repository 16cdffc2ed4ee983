#include "Tcorbeille.h"

#include "Corbeille.h"
#include "Tformcompte.h"

TFormCorbeille* FormCorbeille = nullptr;

TFormCorbeille::TFormCorbeille(TComponent* Owner) : TForm(Owner) {
    RegisterControl("LabelNom", &LabelNom);
    RegisterControl("LabelDateSuppression1", &LabelDateSuppression1);
    RegisterControl("LabelDateSuppression2", &LabelDateSuppression2);
    RegisterControl("LabelLibelle", &LabelLibelle);
    RegisterControl("LabelMontant", &LabelMontant);
    RegisterControl("LabelEtat", &LabelEtat);
    RegisterControl("LabelDate", &LabelDate);
    RegisterControl("StringGridCorbeille", &StringGridCorbeille);
    RegisterControl("btmRestaurer", &btmRestaurer);
    RegisterControl("BtmSupprimer", &BtmSupprimer);
    RegisterControl("BtmVider", &BtmVider);
    RegisterHandler("FormShow", this, &TFormCorbeille::FormShow);
    RegisterHandler("FormClose", this, &TFormCorbeille::FormClose);
    RegisterHandler("btmRestaurerClick", this, &TFormCorbeille::btmRestaurerClick);
    RegisterHandler("BtmSupprimerClick", this, &TFormCorbeille::BtmSupprimerClick);
    RegisterHandler("BtmViderClick", this, &TFormCorbeille::BtmViderClick);
    LoadLayout("Tcorbeille.dfm");
}

TFormCorbeille::~TFormCorbeille() = default;

int TFormCorbeille::LigneSelectionnee() const {
    TGridRect selection = StringGridCorbeille->Selection;
    return selection.Top;
}

void TFormCorbeille::FormShow(TObject*) { corbeille->Afficher(); }

void TFormCorbeille::FormClose(TObject*, TCloseAction&) { FormCompte->Visible = true; }

void TFormCorbeille::btmRestaurerClick(TObject*) { corbeille->Restaurer(LigneSelectionnee()); }

void TFormCorbeille::BtmSupprimerClick(TObject*) { corbeille->Supprimer(LigneSelectionnee()); }

void TFormCorbeille::BtmViderClick(TObject*) { corbeille->Vider(); }
