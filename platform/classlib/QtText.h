// Where text meets Qt: Windows-1252 bytes to and from QString.
#pragma once

#include <QString>

#include "SysUtils.h"

QString ToQt(const AnsiString& s);
// Characters without a Windows-1252 form become '?'.
AnsiString FromQt(const QString& s);
