#include "Tformimpression.h"

#include <climits>

TFormImpression* FormImpression = nullptr;

namespace {

int NumeroJour(TDateTime date) {
    unsigned short annee, mois, jour;
    DecodeDate(date, annee, mois, jour);
    return annee * 10000 + mois * 100 + jour;
}

}  // namespace

TFormImpression::TFormImpression(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(LabelTitre);
    REGISTER_CONTROL(RBToutes);
    REGISTER_CONTROL(RBMois);
    REGISTER_CONTROL(ComboBoxMois);
    REGISTER_CONTROL(CSpinEditMois);
    REGISTER_CONTROL(RBDuAu);
    REGISTER_CONTROL(DateTimePickerDu);
    REGISTER_CONTROL(LabelAu);
    REGISTER_CONTROL(DateTimePickerAu);
    REGISTER_CONTROL(BtmImprimer);
    REGISTER_CONTROL(LabelMois);
    REGISTER_CONTROL(LabelToutes);
    REGISTER_CONTROL(LabelDu);
    REGISTER_HANDLER(RBToutesClick);
    REGISTER_HANDLER(RBMoisClick);
    REGISTER_HANDLER(RBDuAuClick);
    REGISTER_HANDLER(DateTimePickerDuChange);
    REGISTER_HANDLER(DateTimePickerAuChange);
    REGISTER_HANDLER(BtmImprimerClick);
    LoadLayout("Tformimpression.dfm");

    // Today in both pickers (their time of day stays midnight), this month and this year.
    DateTimePickerDu->Date = Now();
    DateTimePickerAu->Date = Now();
    unsigned short annee, mois, jour;
    DecodeDate(DateTimePickerAu->Date, annee, mois, jour);
    ComboBoxMois->ItemIndex = mois - 1;
    CSpinEditMois->Value = annee;
}

TFormImpression::~TFormImpression() = default;

// ---- the options --------------------------------------------------------------------

void TFormImpression::ActiverLignes(bool toutes, bool mois, bool duAu, int selection) {
    LabelToutes->Enabled = toutes;
    LabelMois->Enabled = mois;
    ComboBoxMois->Enabled = mois;
    CSpinEditMois->Enabled = mois;
    LabelDu->Enabled = duAu;
    DateTimePickerDu->Enabled = duAu;
    LabelAu->Enabled = duAu;
    DateTimePickerAu->Enabled = duAu;
    Selection = selection;
}

void TFormImpression::RBToutesClick(TObject*) {
    if (RBToutes->Checked) ActiverLignes(true, false, false, 0);
}

// Also the click on LabelMois, which therefore never changes the option.
void TFormImpression::RBMoisClick(TObject*) {
    if (RBMois->Checked) ActiverLignes(false, true, false, 1);
}

void TFormImpression::RBDuAuClick(TObject*) {
    if (RBDuAu->Checked) ActiverLignes(false, false, true, 1);
}

// ---- the range ----------------------------------------------------------------------

void TFormImpression::VerifierDates() {
    BtmImprimer->Enabled = DateTimePickerDu->Date <= DateTimePickerAu->Date;
}

void TFormImpression::DateTimePickerDuChange(TObject*) { VerifierDates(); }

void TFormImpression::DateTimePickerAuChange(TObject*) { VerifierDates(); }

// ---- the period ---------------------------------------------------------------------

void TFormImpression::BtmImprimerClick(TObject*) {
    if (RBDuAu->Checked) {
        DateDebut = NumeroJour(DateTimePickerDu->Date);
        DateFin = NumeroJour(DateTimePickerAu->Date);
    } else if (RBMois->Checked) {
        int mois = ComboBoxMois->ItemIndex + 1;
        int annee = CSpinEditMois->Value;
        // Counted in 64 bits: a year past 214748 either way has no 32-bit date number.
        long long debut = annee * 10000LL + mois * 100 + 1;
        long long fin = annee * 10000LL + mois * 100 + NbJoursMois(mois, annee);
        if (debut < INT_MIN || fin > INT_MAX) {
            // No day of such a year can be an account's: a period that holds none.
            DateDebut = INT_MAX;
            DateFin = INT_MIN;
        } else {
            DateDebut = (int)debut;
            DateFin = (int)fin;
        }
    }
    // All transactions: the period comes from the account; DateDebut and DateFin stay.
}

int TFormImpression::NbJoursMois(int mois, int annee) {
    switch (mois) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12: return 31;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: {
            bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
            return bissextile ? 29 : 28;
        }
    }
}
