#include "Tformimpression.h"

TFormImpression* FormImpression = nullptr;

// The options and their handlers come with the printing work; for now the dialog holds
// its window settings.
TFormImpression::TFormImpression(TComponent* Owner) : TForm(Owner) {
    LoadLayout("Tformimpression.dfm");
}

TFormImpression::~TFormImpression() = default;
