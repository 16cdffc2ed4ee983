#include "Tformcompte.h"

#include "Compte.h"
#include "RecordLine.h"
#include "Tcorbeille.h"
#include "Tformpropos.h"
#include "Tformutilisateur.h"

TFormCompte* FormCompte = nullptr;

TFormCompte::TFormCompte(TComponent* Owner) : TForm(Owner) {
    RegisterControl("GroupBoxTransaction", &GroupBoxTransaction);
    RegisterControl("RadioButtonDebit", &RadioButtonDebit);
    RegisterControl("RadioButtonCredit", &RadioButtonCredit);
    RegisterControl("LabelDate", &LabelDate);
    RegisterControl("DateTimePicker", &DateTimePicker);
    RegisterControl("LabelMontant", &LabelMontant);
    RegisterControl("EditMontant", &EditMontant);
    RegisterControl("LabelLibelle", &LabelLibelle);
    RegisterControl("ComboBoxLibelle", &ComboBoxLibelle);
    RegisterControl("LabelCompteDate", &LabelCompteDate);
    RegisterControl("LabelCompteLibelle", &LabelCompteLibelle);
    RegisterControl("LabelCompteDebit", &LabelCompteDebit);
    RegisterControl("LabelCompteCredit", &LabelCompteCredit);
    RegisterControl("LabelCompteSolde", &LabelCompteSolde);
    RegisterControl("StringGridCompte", &StringGridCompte);
    RegisterControl("CheckListBoxEtat", &CheckListBoxEtat);
    RegisterControl("CheckListBoxEtatVerif", &CheckListBoxEtatVerif);
    RegisterControl("ImageDebut", &ImageDebut);
    RegisterControl("ImageDecrement", &ImageDecrement);
    RegisterControl("LabelFiche", &LabelFiche);
    RegisterControl("ImageIncrement", &ImageIncrement);
    RegisterControl("ImageFin", &ImageFin);
    RegisterControl("BtmAjout", &BtmAjout);
    RegisterControl("BtmModifier", &BtmModifier);
    RegisterControl("BtmSupprimer", &BtmSupprimer);
    RegisterControl("BtmImprimer", &BtmImprimer);
    RegisterControl("BtmAjoutLibelle", &BtmAjoutLibelle);
    RegisterControl("BtmCorbeille", &BtmCorbeille);
    RegisterControl("BtmListCompte", &BtmListCompte);
    RegisterControl("BtmModifOk", &BtmModifOk);
    RegisterControl("BtmModifAnnuler", &BtmModifAnnuler);
    RegisterControl("ImagePropos", &ImagePropos);
    RegisterControl("LabelResteCocher", &LabelResteCocher);
    RegisterControl("LabelSoldeReel", &LabelSoldeReel);
    RegisterControl("LabelSoldeTheorique", &LabelSoldeTheorique);

    RegisterHandler("FormShow", this, &TFormCompte::FormShow);
    RegisterHandler("FormClose", this, &TFormCompte::FormClose);
    RegisterHandler("RadioButtonDebitClick", this, &TFormCompte::RadioButtonDebitClick);
    RegisterHandler("RadioButtonCreditClick", this, &TFormCompte::RadioButtonCreditClick);
    RegisterHandler("EditMontantChange", this, &TFormCompte::EditMontantChange);
    RegisterHandler("ComboBoxLibelleChange", this, &TFormCompte::ComboBoxLibelleChange);
    RegisterHandler("BtmAjoutClick", this, &TFormCompte::BtmAjoutClick);
    RegisterHandler("BtmKeyPress", this, &TFormCompte::BtmKeyPress);
    RegisterHandler("BtmModifierClick", this, &TFormCompte::BtmModifierClick);
    RegisterHandler("BtmModifOkClick", this, &TFormCompte::BtmModifOkClick);
    RegisterHandler("BtmModifAnnulerClick", this, &TFormCompte::BtmModifAnnulerClick);
    RegisterHandler("BtmSupprimerClick", this, &TFormCompte::BtmSupprimerClick);
    RegisterHandler("ImageDebutClick", this, &TFormCompte::ImageDebutClick);
    RegisterHandler("ImageDecrementClick", this, &TFormCompte::ImageDecrementClick);
    RegisterHandler("ImageIncrementClick", this, &TFormCompte::ImageIncrementClick);
    RegisterHandler("ImageFinClick", this, &TFormCompte::ImageFinClick);
    RegisterHandler("BtmAjoutLibelleClick", this, &TFormCompte::BtmAjoutLibelleClick);
    RegisterHandler("BtmImprimerClick", this, &TFormCompte::BtmImprimerClick);
    RegisterHandler("BtmCorbeilleClick", this, &TFormCompte::BtmCorbeilleClick);
    RegisterHandler("BtmListCompteClick", this, &TFormCompte::BtmListCompteClick);
    RegisterHandler("ImageProposClick", this, &TFormCompte::ImageProposClick);
    RegisterHandler("CheckListBoxEtatClickCheck", this, &TFormCompte::CheckListBoxEtatClickCheck);
    RegisterHandler("CheckListBoxEtatVerifClickCheck", this,
                    &TFormCompte::CheckListBoxEtatVerifClickCheck);
    LoadLayout("Tformcompte.dfm");

    DateTimePicker->Date = Now();
}

TFormCompte::~TFormCompte() = default;

int TFormCompte::LigneSelectionnee() const {
    TGridRect selection = StringGridCompte->Selection;
    return selection.Top;
}

void TFormCompte::FormShow(TObject*) {
    compte->AfficherFiche(DerniereFiche);
    compte->ChargerLibelles();
    ClearAmountAndLabel();
}

void TFormCompte::FormClose(TObject*, TCloseAction& Action) {
    // After a failed save the user decides: No keeps the window and everything in memory,
    // so the file can be given back its space or its rights and the close tried again.
    if (!compte->Enregistrer() &&
        ShowBox(this, "Quitter sans enregistrer les modifications ?", "Erreur sauvegarde",
                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        Action = caNone;
        return;
    }
    ExitProcess(0);
}

void TFormCompte::RadioButtonDebitClick(TObject*) {
    RadioButtonDebit->Font->Style = TFontStyles() << fsBold;
    RadioButtonCredit->Font->Style = TFontStyles();
}

void TFormCompte::RadioButtonCreditClick(TObject*) {
    RadioButtonCredit->Font->Style = TFontStyles() << fsBold;
    RadioButtonDebit->Font->Style = TFontStyles();
}

void TFormCompte::EditMontantChange(TObject*) { VerifierSaisie(); }

void TFormCompte::ComboBoxLibelleChange(TObject*) {
    // A pasted line break or field separator would make the saved account unreadable.
    AnsiString label = ComboBoxLibelle->Text;
    AnsiString storable = StorableLabel(label);
    if (storable != label) ComboBoxLibelle->Text = storable;
    VerifierSaisie();
}

void TFormCompte::VerifierSaisie() {
    bool valid = false;
    try {
        double amount = StrToFloat(EditMontant->Text);
        AnsiString label = ComboBoxLibelle->Text;
        valid = !label.empty() && amount >= 0;
    } catch (...) {
        valid = false;
    }
    BtmAjout->Enabled = valid;
    BtmModifOk->Enabled = valid;
}

void TFormCompte::BtmAjoutClick(TObject*) { compte->AjouterTransaction(true); }

void TFormCompte::BtmKeyPress(TObject* Sender, char& Key) {
    if (Key == 13 && BtmAjout->Enabled) BtmAjoutClick(Sender);
}

void TFormCompte::BtmModifierClick(TObject*) { compte->Modifier(LigneSelectionnee()); }

void TFormCompte::BtmModifOkClick(TObject*) { compte->ModifOk(); }

void TFormCompte::BtmModifAnnulerClick(TObject*) { compte->QuitterModif(); }

void TFormCompte::BtmSupprimerClick(TObject*) {
    compte->SupprimerTransaction(LigneSelectionnee(), true);
}

void TFormCompte::ImageDebutClick(TObject*) { compte->AfficherFiche(PremiereFiche); }

void TFormCompte::ImageDecrementClick(TObject*) { compte->AfficherFiche(FichePrecedente); }

void TFormCompte::ImageIncrementClick(TObject*) { compte->AfficherFiche(FicheSuivante); }

void TFormCompte::ImageFinClick(TObject*) { compte->AfficherFiche(DerniereFiche); }

void TFormCompte::BtmAjoutLibelleClick(TObject*) { compte->EditerLibelles(); }

void TFormCompte::BtmImprimerClick(TObject*) { compte->LancerImpression(); }

void TFormCompte::BtmCorbeilleClick(TObject*) {
    Visible = false;
    FormCorbeille->Show();
}

void TFormCompte::BtmListCompteClick(TObject*) {
    Visible = false;
    // A failed save brings the account back rather than the picker: nothing is lost.
    if (compte->Enregistrer())
        FormUtilisateur->Visible = true;
    else
        Visible = true;
}

void TFormCompte::ImageProposClick(TObject*) { FormPropos->ShowModal(); }

void TFormCompte::CheckListBoxEtatClickCheck(TObject*) {
    int row = CheckListBoxEtat->ItemIndex;
    if (!compte->ChangerEtat(row, CheckListBoxEtat->Checked[row]))
        CheckListBoxEtat->Checked[row] = false;
}

void TFormCompte::CheckListBoxEtatVerifClickCheck(TObject*) {
    int row = CheckListBoxEtatVerif->ItemIndex;
    if (!compte->ChangerVerif(row, CheckListBoxEtatVerif->Checked[row]))
        CheckListBoxEtatVerif->Checked[row] = false;
}
