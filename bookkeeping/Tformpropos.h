// The About box.
#pragma once

#include "Vcl.h"

class TFormPropos : public TForm {
public:
    TButton* ButtonOK;

    explicit TFormPropos(TComponent* Owner);
    ~TFormPropos() override;
};

extern TFormPropos* FormPropos;
