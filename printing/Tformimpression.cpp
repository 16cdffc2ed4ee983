#include "Tformimpression.h"

#include <climits>

#include "Dates.h"

TFormImpression* FormImpression = nullptr;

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
    unsigned short year, month, day;
    DecodeDate(DateTimePickerAu->Date, year, month, day);
    ComboBoxMois->ItemIndex = month - 1;
    CSpinEditMois->Value = year;
}

TFormImpression::~TFormImpression() = default;

// ---- the options --------------------------------------------------------------------

void TFormImpression::EnableRows(bool all, bool month, bool range, int selection) {
    LabelToutes->Enabled = all;
    LabelMois->Enabled = month;
    ComboBoxMois->Enabled = month;
    CSpinEditMois->Enabled = month;
    LabelDu->Enabled = range;
    DateTimePickerDu->Enabled = range;
    LabelAu->Enabled = range;
    DateTimePickerAu->Enabled = range;
    Selection = selection;
}

void TFormImpression::RBToutesClick(TObject*) {
    if (RBToutes->Checked) EnableRows(true, false, false, 0);
}

// Also the click on LabelMois, which therefore never changes the option.
void TFormImpression::RBMoisClick(TObject*) {
    if (RBMois->Checked) EnableRows(false, true, false, 1);
}

void TFormImpression::RBDuAuClick(TObject*) {
    if (RBDuAu->Checked) EnableRows(false, false, true, 1);
}

// ---- the range ----------------------------------------------------------------------

void TFormImpression::CheckDates() {
    BtmImprimer->Enabled = DateTimePickerDu->Date <= DateTimePickerAu->Date;
}

void TFormImpression::DateTimePickerDuChange(TObject*) { CheckDates(); }

void TFormImpression::DateTimePickerAuChange(TObject*) { CheckDates(); }

// ---- the period ---------------------------------------------------------------------

void TFormImpression::BtmImprimerClick(TObject*) {
    if (RBDuAu->Checked) {
        DateDebut = DateNumber(DateTimePickerDu->Date);
        DateFin = DateNumber(DateTimePickerAu->Date);
    } else if (RBMois->Checked) {
        int month = ComboBoxMois->ItemIndex + 1;
        int year = CSpinEditMois->Value;
        // Counted in 64 bits: a year past 214748 either way has no 32-bit date number.
        long long debut = year * 10000LL + month * 100 + 1;
        long long fin = year * 10000LL + month * 100 + NbJoursMois(month, year);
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

int TFormImpression::NbJoursMois(int month, int year) {
    switch (month) {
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
            bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            return leap ? 29 : 28;
        }
    }
}
