#include "Resources.h"

#include <QString>

#include "QtText.h"

namespace {

// Every layout and picture sits under this one prefix.
const char* const resourcePrefix = ":/forms/";

}  // namespace

const char* const ApplicationIconFile = "application.ico";

QString ResourcePath(const AnsiString& fileName) {
    return QString::fromLatin1(resourcePrefix) + ToQt(fileName);
}
