// The starting-balance dialog, shown by the opening of a new account.
#pragma once

#include "ClassLibrary.h"

class TFormSolde : public TForm {
public:
    TLabel* LabelDate;
    TLabel* LabelSolde;
    TDateTimePicker* DateTimePickerSolde;
    TEdit* EditSolde;
    TButton* BtmOK;

    explicit TFormSolde(TComponent* Owner);
    ~TFormSolde() override;

    void EditSoldeChange(TObject* Sender);
};

extern TFormSolde* FormSolde;
