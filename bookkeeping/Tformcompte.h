// The account window: input of one transaction, the page of fifteen, the totals.
#pragma once

#include "ClassLibrary.h"

// The header only stores and passes a pointer, so the name is enough here; the .cpp file includes
// the full class.
class Compte;

// One instance serves one account after another. The window is hidden and shown, not built again,
// so what a control holds stays until FormShow, Compte or the user changes it.
class TFormCompte : public TForm {
public:
    TGroupBox* GroupBoxTransaction = nullptr;
    TRadioButton* RadioButtonDebit = nullptr;
    TRadioButton* RadioButtonCredit = nullptr;
    TLabel* LabelDate = nullptr;
    TDateTimePicker* DateTimePicker = nullptr;
    TLabel* LabelMontant = nullptr;
    TEdit* EditMontant = nullptr;
    TLabel* LabelLibelle = nullptr;
    TComboBox* ComboBoxLibelle = nullptr;
    TLabel* LabelCompteDate = nullptr;
    TLabel* LabelCompteLibelle = nullptr;
    TLabel* LabelCompteDebit = nullptr;
    TLabel* LabelCompteCredit = nullptr;
    TLabel* LabelCompteSolde = nullptr;
    TStringGrid* StringGridCompte = nullptr;
    // The item index of these two lists goes to ChangerEtat and ChangerVerif, whereas Modifier and
    // SupprimerTransaction get the selected row of the grid.
    TCheckListBox* CheckListBoxEtat = nullptr;
    TCheckListBox* CheckListBoxEtatVerif = nullptr;
    TImage* ImageDebut = nullptr;
    TImage* ImageDecrement = nullptr;
    TLabel* LabelFiche = nullptr;
    TImage* ImageIncrement = nullptr;
    TImage* ImageFin = nullptr;
    TButton* BtmAjout = nullptr;
    TButton* BtmModifier = nullptr;
    TButton* BtmSupprimer = nullptr;
    TButton* BtmImprimer = nullptr;
    TButton* BtmAjoutLibelle = nullptr;
    TButton* BtmCorbeille = nullptr;
    TButton* BtmListCompte = nullptr;
    // Enabled and disabled together with BtmAjout, by the same check of the inputs.
    TButton* BtmModifOk = nullptr;
    TButton* BtmModifAnnuler = nullptr;
    TImage* ImagePropos = nullptr;
    TLabel* LabelResteCocher = nullptr;
    TLabel* LabelSoldeReel = nullptr;
    TLabel* LabelSoldeTheorique = nullptr;

    explicit TFormCompte(TComponent* Owner);
    ~TFormCompte() override;

    void FormShow(TObject* Sender);
    // Either sets Action to caNone, which keeps the window open, or ends the process; the ordinary
    // hiding in TForm::Close is not reached.
    void FormClose(TObject* Sender, TCloseAction& Action);
    void RadioButtonDebitClick(TObject* Sender);
    void RadioButtonCreditClick(TObject* Sender);
    void EditMontantChange(TObject* Sender);
    void ComboBoxLibelleChange(TObject* Sender);
    void BtmAjoutClick(TObject* Sender);
    // Key is a reference through which a handler can swallow the character. It is left unchanged
    // here, so the widget still gets the key.
    void BtmKeyPress(TObject* Sender, char& Key);
    void BtmModifierClick(TObject* Sender);
    void BtmModifOkClick(TObject* Sender);
    void BtmModifAnnulerClick(TObject* Sender);
    void BtmSupprimerClick(TObject* Sender);
    void ImageDebutClick(TObject* Sender);
    void ImageDecrementClick(TObject* Sender);
    void ImageIncrementClick(TObject* Sender);
    void ImageFinClick(TObject* Sender);
    void BtmAjoutLibelleClick(TObject* Sender);
    void BtmImprimerClick(TObject* Sender);
    void BtmCorbeilleClick(TObject* Sender);
    void BtmListCompteClick(TObject* Sender);
    void ImageProposClick(TObject* Sender);
    void CheckListBoxEtatClickCheck(TObject* Sender);
    void CheckListBoxEtatVerifClickCheck(TObject* Sender);

    // Sets both buttons from the present text of the two inputs and changes neither input, so
    // calling it again does no harm.
    void VerifierSaisie();
    void SetCompte(Compte* c) { compte = c; }
    // Borrowed from WinMain. The handlers use it without a null test, so SetCompte must come
    // before the first show.
    Compte* compte = nullptr;

private:
    // The top row of the selection; where several rows are selected, the others are ignored.
    int LigneSelectionnee() const;
};

extern TFormCompte* FormCompte;
