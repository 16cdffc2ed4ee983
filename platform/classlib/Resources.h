// The files compiled into the executable as Qt resources: layouts, pictures, the icon.
#pragma once

#include "SysUtils.h"

class QString;

// The resource path of a layout or picture file given by its bare name ("Tformsolde.dfm").
QString ResourcePath(const AnsiString& fileName);

// The bare name under which the application's icon is compiled in.
extern const char* const ApplicationIconFile;
