// The recycle-bin window of the open account.
#pragma once

#include "ClassLibrary.h"

class Corbeille;

class TFormCorbeille : public TForm {
public:
    // A control needs both a member here and a REGISTER_CONTROL line in the constructor, so add or
    // rename the two together.
    TLabel* LabelNom = nullptr;
    TLabel* LabelDateSuppression1 = nullptr;
    TLabel* LabelDateSuppression2 = nullptr;
    TLabel* LabelLibelle = nullptr;
    TLabel* LabelMontant = nullptr;
    TLabel* LabelEtat = nullptr;
    TLabel* LabelDate = nullptr;
    TStringGrid* StringGridCorbeille = nullptr;
    TButton* btmRestaurer = nullptr;
    TButton* BtmSupprimer = nullptr;
    TButton* BtmVider = nullptr;

    explicit TFormCorbeille(TComponent* Owner);
    ~TFormCorbeille() override;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btmRestaurerClick(TObject* Sender);
    void BtmSupprimerClick(TObject* Sender);
    void BtmViderClick(TObject* Sender);

    void SetCorbeille(Corbeille* c) { corbeille = c; }
    // Borrowed and not deleted here. WireObjects must set it before the window is first shown,
    // because FormShow uses it without a null test.
    Corbeille* corbeille = nullptr;

private:
    int LigneSelectionnee() const;
};

extern TFormCorbeille* FormCorbeille;
