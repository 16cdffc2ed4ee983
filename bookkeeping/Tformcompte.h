// The account window: input of one transaction, the page of fifteen, the totals.
#pragma once

#include "ClassLibrary.h"

class Compte;

class TFormCompte : public TForm {
public:
    TGroupBox* GroupBoxTransaction;
    TRadioButton* RadioButtonDebit;
    TRadioButton* RadioButtonCredit;
    TLabel* LabelDate;
    TDateTimePicker* DateTimePicker;
    TLabel* LabelMontant;
    TEdit* EditMontant;
    TLabel* LabelLibelle;
    TComboBox* ComboBoxLibelle;
    TLabel* LabelCompteDate;
    TLabel* LabelCompteLibelle;
    TLabel* LabelCompteDebit;
    TLabel* LabelCompteCredit;
    TLabel* LabelCompteSolde;
    TStringGrid* StringGridCompte;
    TCheckListBox* CheckListBoxEtat;
    TCheckListBox* CheckListBoxEtatVerif;
    TImage* ImageDebut;
    TImage* ImageDecrement;
    TLabel* LabelFiche;
    TImage* ImageIncrement;
    TImage* ImageFin;
    TButton* BtmAjout;
    TButton* BtmModifier;
    TButton* BtmSupprimer;
    TButton* BtmImprimer;
    TButton* BtmAjoutLibelle;
    TButton* BtmCorbeille;
    TButton* BtmListCompte;
    TButton* BtmModifOk;
    TButton* BtmModifAnnuler;
    TImage* ImagePropos;
    TLabel* LabelResteCocher;
    TLabel* LabelSoldeReel;
    TLabel* LabelSoldeTheorique;

    explicit TFormCompte(TComponent* Owner);
    ~TFormCompte() override;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void RadioButtonDebitClick(TObject* Sender);
    void RadioButtonCreditClick(TObject* Sender);
    void EditMontantChange(TObject* Sender);
    void ComboBoxLibelleChange(TObject* Sender);
    void BtmAjoutClick(TObject* Sender);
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

    void VerifierSaisie();
    void SetCompte(Compte* c) { compte = c; }
    Compte* compte = nullptr;

private:
    int LigneSelectionnee() const;
};

extern TFormCompte* FormCompte;
