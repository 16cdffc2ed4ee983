#include "Tformsolde.h"

TFormSolde* FormSolde = nullptr;

TFormSolde::TFormSolde(TComponent* Owner) : TForm(Owner) {
    RegisterControl("LabelDate", &LabelDate);
    RegisterControl("LabelSolde", &LabelSolde);
    RegisterControl("DateTimePickerSolde", &DateTimePickerSolde);
    RegisterControl("EditSolde", &EditSolde);
    RegisterControl("BtmOK", &BtmOK);
    RegisterHandler("EditSoldeChange", this, &TFormSolde::EditSoldeChange);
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
