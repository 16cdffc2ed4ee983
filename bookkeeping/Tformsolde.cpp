/*
 * Builds the balance dialog and lets its button work only while the typed text converts to a
 * number; unlike the amount of a transaction, a negative value passes.
 */
#include "Tformsolde.h"

TFormSolde* FormSolde = nullptr;

TFormSolde::TFormSolde(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(LabelDate);
    REGISTER_CONTROL(LabelSolde);
    REGISTER_CONTROL(DateTimePickerSolde);
    REGISTER_CONTROL(EditSolde);
    REGISTER_CONTROL(BtmOK);
    REGISTER_HANDLER(EditSoldeChange);
    LoadLayout("Tformsolde.dfm");
    DateTimePickerSolde->Date = Now();
}

TFormSolde::~TFormSolde() = default;

void TFormSolde::EditSoldeChange(TObject*) {
    try {
        StrToFloat(EditSolde->Text);
        BtmOK->Enabled = true;
    } catch (...) {
        BtmOK->Enabled = false;
    }
}
