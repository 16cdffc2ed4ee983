// The About box.
#pragma once

#include "ClassLibrary.h"

// Opened with ShowModal from the account window and reused: closing hides the form and does not
// destroy it.
class TFormPropos : public TForm {
public:
    TImage* ImageFond = nullptr;
    TLabel* LabelLogiciel = nullptr;
    TLabel* LabelNom = nullptr;
    TLabel* LabelVersion = nullptr;
    TButton* ButtonOK = nullptr;

    explicit TFormPropos(TComponent* Owner);
    ~TFormPropos() override;
};

extern TFormPropos* FormPropos;
