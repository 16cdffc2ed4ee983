#include "Imprimer.h"

void Imprimer::ImprimerReleve(AnsiString, const std::list<Transaction*>&, int, int) {
    // The HTML statement comes with the printing work.
}
