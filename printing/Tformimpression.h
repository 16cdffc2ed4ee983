// The print-options dialog.
#pragma once

#include "ClassLibrary.h"

class TFormImpression : public TForm {
public:
    explicit TFormImpression(TComponent* Owner);
    ~TFormImpression() override;

    int Selection = 0;
    int DateDebut = 0;
    int DateFin = 0;
};

extern TFormImpression* FormImpression;
