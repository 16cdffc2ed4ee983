/*
 * Runs the account window: edits, page moves, printing and check marks go to the shared Compte
 * object, while the form looks after input checks, the bold debit or credit choice and which
 * window is visible. VerifierSaisie decides from amount and label whether the add and confirm
 * buttons work, and the Enter key obeys the same state. Leaving for the picker or closing saves
 * first; a failed save keeps the account on screen unless the user agrees to quit without it.
 */
#include "Tformcompte.h"

#include "Compte.h"
#include "RecordLine.h"
#include "Tcorbeille.h"
#include "Tformpropos.h"
#include "Tformutilisateur.h"

TFormCompte* FormCompte = nullptr;

TFormCompte::TFormCompte(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(GroupBoxTransaction);
    REGISTER_CONTROL(RadioButtonDebit);
    REGISTER_CONTROL(RadioButtonCredit);
    REGISTER_CONTROL(LabelDate);
    REGISTER_CONTROL(DateTimePicker);
    REGISTER_CONTROL(LabelMontant);
    REGISTER_CONTROL(EditMontant);
    REGISTER_CONTROL(LabelLibelle);
    REGISTER_CONTROL(ComboBoxLibelle);
    REGISTER_CONTROL(LabelCompteDate);
    REGISTER_CONTROL(LabelCompteLibelle);
    REGISTER_CONTROL(LabelCompteDebit);
    REGISTER_CONTROL(LabelCompteCredit);
    REGISTER_CONTROL(LabelCompteSolde);
    REGISTER_CONTROL(StringGridCompte);
    REGISTER_CONTROL(CheckListBoxEtat);
    REGISTER_CONTROL(CheckListBoxEtatVerif);
    REGISTER_CONTROL(ImageDebut);
    REGISTER_CONTROL(ImageDecrement);
    REGISTER_CONTROL(LabelFiche);
    REGISTER_CONTROL(ImageIncrement);
    REGISTER_CONTROL(ImageFin);
    REGISTER_CONTROL(BtmAjout);
    REGISTER_CONTROL(BtmModifier);
    REGISTER_CONTROL(BtmSupprimer);
    REGISTER_CONTROL(BtmImprimer);
    REGISTER_CONTROL(BtmAjoutLibelle);
    REGISTER_CONTROL(BtmCorbeille);
    REGISTER_CONTROL(BtmListCompte);
    REGISTER_CONTROL(BtmModifOk);
    REGISTER_CONTROL(BtmModifAnnuler);
    REGISTER_CONTROL(ImagePropos);
    REGISTER_CONTROL(LabelResteCocher);
    REGISTER_CONTROL(LabelSoldeReel);
    REGISTER_CONTROL(LabelSoldeTheorique);

    REGISTER_HANDLER(FormShow);
    REGISTER_HANDLER(FormClose);
    REGISTER_HANDLER(RadioButtonDebitClick);
    REGISTER_HANDLER(RadioButtonCreditClick);
    REGISTER_HANDLER(EditMontantChange);
    REGISTER_HANDLER(ComboBoxLibelleChange);
    REGISTER_HANDLER(BtmAjoutClick);
    REGISTER_HANDLER(BtmKeyPress);
    REGISTER_HANDLER(BtmModifierClick);
    REGISTER_HANDLER(BtmModifOkClick);
    REGISTER_HANDLER(BtmModifAnnulerClick);
    REGISTER_HANDLER(BtmSupprimerClick);
    REGISTER_HANDLER(ImageDebutClick);
    REGISTER_HANDLER(ImageDecrementClick);
    REGISTER_HANDLER(ImageIncrementClick);
    REGISTER_HANDLER(ImageFinClick);
    REGISTER_HANDLER(BtmAjoutLibelleClick);
    REGISTER_HANDLER(BtmImprimerClick);
    REGISTER_HANDLER(BtmCorbeilleClick);
    REGISTER_HANDLER(BtmListCompteClick);
    REGISTER_HANDLER(ImageProposClick);
    REGISTER_HANDLER(CheckListBoxEtatClickCheck);
    REGISTER_HANDLER(CheckListBoxEtatVerifClickCheck);
    LoadLayout("Tformcompte.dfm");

    // Set once, when the form is built at start-up; the handlers of this form do not set it again.
    DateTimePicker->Date = Now();
}

TFormCompte::~TFormCompte() = default;

int TFormCompte::LigneSelectionnee() const {
    TGridRect selection = StringGridCompte->Selection;
    return selection.Top;
}

// Runs on each change from hidden to visible, so coming back from the bin also goes to the last
// page and not to the one that was left.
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
        // TForm::Close reads caNone as a refusal and returns before it hides the window.
        Action = caNone;
        return;
    }
    // This is not the main form, so a plain close would only hide it and leave the event loop
    // running behind a hidden picker. The process therefore ends here, and Run does not return to
    // WinMain.
    ExitProcess(0);
}

// Only the look of the two choices changes here. A whole style set is assigned, so other styles
// from the layout are dropped.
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
    // StorableLabel changes nothing on a second pass, so a change event raised by the assignment
    // below finds equal text and goes no deeper.
    AnsiString storable = StorableLabel(label);
    if (storable != label) ComboBoxLibelle->Text = storable;
    VerifierSaisie();
}

// Valid means that the amount converts and is not negative and that the label is not empty: "0"
// with a label passes, "-5" does not. The direction of an entry is held by the debit or credit
// choice, not by a sign.
void TFormCompte::VerifierSaisie() {
    bool valid = false;
    try {
        // Half-typed text that does not convert throws. That is a normal state while typing, so it
        // is caught here; left to Dispatch, it would bring up an error box on a keystroke.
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
    // 13 is the Enter key. This path calls the handler directly and not through the button, so the
    // button's state must be tested here.
    if (Key == 13 && BtmAjout->Enabled) BtmAjoutClick(Sender);
}

// The row is passed only when the change begins; BtmModifOkClick later calls ModifOk without one.
void TFormCompte::BtmModifierClick(TObject*) { compte->Modifier(LigneSelectionnee()); }

void TFormCompte::BtmModifOkClick(TObject*) { compte->ModifOk(); }

void TFormCompte::BtmModifAnnulerClick(TObject*) { compte->QuitterModif(); }

void TFormCompte::BtmSupprimerClick(TObject*) {
    compte->SupprimerTransaction(LigneSelectionnee(), true);
}

// The four images send a direction and not a page number, as the form keeps no current page of its
// own.
void TFormCompte::ImageDebutClick(TObject*) { compte->AfficherFiche(PremiereFiche); }

void TFormCompte::ImageDecrementClick(TObject*) { compte->AfficherFiche(FichePrecedente); }

void TFormCompte::ImageIncrementClick(TObject*) { compte->AfficherFiche(FicheSuivante); }

void TFormCompte::ImageFinClick(TObject*) { compte->AfficherFiche(DerniereFiche); }

void TFormCompte::BtmAjoutLibelleClick(TObject*) { compte->EditerLibelles(); }

void TFormCompte::BtmImprimerClick(TObject*) { compte->LancerImpression(); }

void TFormCompte::BtmCorbeilleClick(TObject*) {
    // FormClose of the bin window makes this one visible again, which also reloads the page
    // through FormShow.
    Visible = false;
    FormCorbeille->Show();
}

void TFormCompte::BtmListCompteClick(TObject*) {
    // Hidden before the save, so either outcome shows a window from the hidden state: the picker's
    // FormShow lists the accounts again, or this form's FormShow draws the last page again.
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
    // A false result means that Compte did not take the mark, and the box is then left unticked so
    // that the list does not show a mark the account lacks.
    if (!compte->ChangerEtat(row, CheckListBoxEtat->Checked[row]))
        CheckListBoxEtat->Checked[row] = false;
}

void TFormCompte::CheckListBoxEtatVerifClickCheck(TObject*) {
    int row = CheckListBoxEtatVerif->ItemIndex;
    if (!compte->ChangerVerif(row, CheckListBoxEtatVerif->Checked[row]))
        CheckListBoxEtatVerif->Checked[row] = false;
}
