#include "Tformpropos.h"

TFormPropos* FormPropos = nullptr;

// The picture and the three texts come with the About box's own work; for now the box
// holds its window settings and its OK button.
TFormPropos::TFormPropos(TComponent* Owner) : TForm(Owner) {
    REGISTER_CONTROL(ButtonOK);
    LoadLayout("Tformpropos.dfm");
}

TFormPropos::~TFormPropos() = default;
