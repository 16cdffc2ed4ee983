// The print-options dialog: all transactions, one month of a year, or a range of days. It
// records the choice only; Compte::LancerImpression reads it and prints.
#pragma once

#include "ClassLibrary.h"

class TFormImpression : public TForm {
public:
    TLabel* LabelTitre = nullptr;
    TRadioButton* RBToutes = nullptr;
    TRadioButton* RBMois = nullptr;
    TComboBox* ComboBoxMois = nullptr;
    TCSpinEdit* CSpinEditMois = nullptr;
    TRadioButton* RBDuAu = nullptr;
    TDateTimePicker* DateTimePickerDu = nullptr;
    TLabel* LabelAu = nullptr;
    TDateTimePicker* DateTimePickerAu = nullptr;
    TButton* BtmImprimer = nullptr;
    TLabel* LabelMois = nullptr;
    TLabel* LabelToutes = nullptr;
    TLabel* LabelDu = nullptr;

    int Selection = 0;  // 0: all transactions; 1: a month or a range of days
    int DateDebut = 0;  // first day of the period (yyyymmdd), included
    int DateFin = 0;    // last day, included

    explicit TFormImpression(TComponent* Owner);
    ~TFormImpression() override;

    void RBToutesClick(TObject* Sender);
    void RBMoisClick(TObject* Sender);
    void RBDuAuClick(TObject* Sender);
    void DateTimePickerDuChange(TObject* Sender);
    void DateTimePickerAuChange(TObject* Sender);
    void BtmImprimerClick(TObject* Sender);

    int NbJoursMois(int month, int year);

private:
    // The enabled states of the three rows' labels and inputs, then Selection.
    void EnableRows(bool all, bool month, bool range, int selection);
    void CheckDates();
};

extern TFormImpression* FormImpression;
