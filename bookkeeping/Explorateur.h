// Lists the plain files of a folder and gives the extension of a file name.
#pragma once

#include <vector>

#include "SysUtils.h"

class Explorateur {
public:
    void ListerFichiers(AnsiString dossier, std::vector<AnsiString>& fichiers);
    AnsiString Extension(AnsiString nom);
};
