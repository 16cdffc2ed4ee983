#include "Tformpropos.h"

TFormPropos* FormPropos = nullptr;

// The box has no logic: its layout gives the picture, the three texts and the button that
// closes it with mrOk.
TFormPropos::TFormPropos(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(ImageFond);
    REGISTER_CONTROL(LabelLogiciel);
    REGISTER_CONTROL(LabelNom);
    REGISTER_CONTROL(LabelVersion);
    REGISTER_CONTROL(ButtonOK);
    LoadLayout("Tformpropos.dfm");
}

TFormPropos::~TFormPropos() = default;
