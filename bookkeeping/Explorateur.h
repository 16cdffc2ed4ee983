// Lists the plain files of a folder and gives the extension of a file name.
#pragma once

#include <vector>

#include "SysUtils.h"

class Explorateur {
public:
    void ListerFichiers(AnsiString folder, std::vector<AnsiString>& files);
    AnsiString Extension(AnsiString name);
};
