// The start-up unit: builds the shared objects, creates the forms, wires them, runs the loop.
#include "Lirvan.h"

#include "Compte.h"
#include "Corbeille.h"
#include "Imprimer.h"
#include "Listcompte.h"
#include "Tcorbeille.h"
#include "Tformcompte.h"
#include "Tformcreationcompte.h"
#include "Tformimpression.h"
#include "Tformpropos.h"
#include "Tformsolde.h"
#include "Tformutilisateur.h"
#include "ClassLibrary.h"

// Must run before WireObjects, which uses the form pointers that these calls fill.
void CreateForms() {
    Application->CreateForm(&FormUtilisateur);
    Application->CreateForm(&FormCreationCompte);
    Application->CreateForm(&FormCompte);
    Application->CreateForm(&FormSolde);
    Application->CreateForm(&FormCorbeille);
    Application->CreateForm(&FormPropos);
    Application->CreateForm(&FormImpression);
}

// The forms store plain addresses and own nothing, so the objects passed in must outlive the last
// event that a form handles.
void WireObjects(ListCompte& listCompte, Compte& compte, Corbeille& corbeille, Imprimer& imprimer) {
    FormUtilisateur->SetListCompte(&listCompte);
    FormUtilisateur->SetCompte(&compte);
    FormCreationCompte->SetListCompte(&listCompte);
    FormCompte->SetCompte(&compte);
    FormCorbeille->SetCorbeille(&corbeille);
    compte.SetCorbeille(&corbeille);
    compte.SetImprimer(&imprimer);
    corbeille.SetCompte(&compte);
}

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        ListCompte listCompte;
        Compte compte;
        Corbeille corbeille;
        Imprimer imprimer;

        // The folder comes from the executable's path and needs no form. It must be known before
        // Run, because showing the picker lists that folder at once.
        listCompte.InitRepertoire();

        Application->Initialize();
        Application->Title = "Lirvan";
        CreateForms();
        WireObjects(listCompte, compte, corbeille, imprimer);

        // Blocks until the main form closes or the process ends; the four locals above stay alive
        // for that whole time.
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(&exception);
    } catch (...) {
        // ShowException takes an Exception, so an error of another type is replaced here by one
        // that it can show.
        try {
            throw Exception("");
        } catch (Exception& exception) {
            Application->ShowException(&exception);
        }
    }
    return 0;
}
