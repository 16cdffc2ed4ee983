// The recycle-bin window of the open account.
#pragma once

#include "ClassLibrary.h"

class Corbeille;

class TFormCorbeille : public TForm {
public:
    TLabel* LabelNom;
    TLabel* LabelDateSuppression1;
    TLabel* LabelDateSuppression2;
    TLabel* LabelLibelle;
    TLabel* LabelMontant;
    TLabel* LabelEtat;
    TLabel* LabelDate;
    TStringGrid* StringGridCorbeille;
    TButton* btmRestaurer;
    TButton* BtmSupprimer;
    TButton* BtmVider;

    explicit TFormCorbeille(TComponent* Owner);
    ~TFormCorbeille() override;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void btmRestaurerClick(TObject* Sender);
    void BtmSupprimerClick(TObject* Sender);
    void BtmViderClick(TObject* Sender);

    void SetCorbeille(Corbeille* c) { corbeille = c; }
    Corbeille* corbeille = nullptr;

private:
    int LigneSelectionnee() const;
};

extern TFormCorbeille* FormCorbeille;
