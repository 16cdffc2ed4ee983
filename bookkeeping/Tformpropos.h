// The About box.
#pragma once

#include "ClassLibrary.h"

class TFormPropos : public TForm {
public:
    TButton* ButtonOK = nullptr;

    explicit TFormPropos(TComponent* Owner);
    ~TFormPropos() override;
};

extern TFormPropos* FormPropos;
