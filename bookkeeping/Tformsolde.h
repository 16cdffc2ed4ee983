// The starting-balance dialog, shown by the opening of a new account.
#pragma once

#include "ClassLibrary.h"

class TFormSolde : public TForm {
public:
    TLabel* LabelDate = nullptr;
    TLabel* LabelSolde = nullptr;
    TDateTimePicker* DateTimePickerSolde = nullptr;
    TEdit* EditSolde = nullptr;
    TButton* BtmOK = nullptr;

    explicit TFormSolde(TComponent* Owner);
    ~TFormSolde() override;

    void EditSoldeChange(TObject* Sender);
};

extern TFormSolde* FormSolde;
