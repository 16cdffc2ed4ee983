#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <unistd.h>

#include <cstdlib>

#include "Codepage.h"

namespace {

// Each entry of a store file is "<key path>/<value name>" = "<type>:<data>", path parts and
// names in lower case with "%", "/" and "\" written %25, %2F and %5C. A key's existence is
// its entry "<key path>/%key", and the unnamed value is "%default": a "%" followed by anything
// else than those three escapes comes from no name.
const char* const kKeyMark = "%key";
const char* const kUnnamed = "%default";
const char* const kString = "REG_SZ";
const char* const kExpandString = "REG_EXPAND_SZ";

struct Root {
    HKEY key;
    const char* fileName;
};
const Root kRoots[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},   {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
};

// The store file of a root key; empty for a handle that is no root key.
QString storeFile(HKEY root) {
    for (const Root& r : kRoots) {
        if (r.key != root) continue;
        const char* config = std::getenv("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
        QString base = config && config[0] == '/' ? QString::fromLocal8Bit(config)
                                                  : QDir::homePath() + "/.config";
        return base + "/Lirvan/" + r.fileName + ".ini";
    }
    return QString();
}

QString toQt(const AnsiString& s) {
    std::string utf8 = Cp1252ToUtf8(s);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

AnsiString fromQt(const QString& s) {
    AnsiString out;
    Utf8ToCp1252(s.toUtf8().toStdString(), out);
    return out;
}

AnsiString escaped(const AnsiString& name) {
    AnsiString out;
    for (char c : AnsiLowerCase(name)) {
        if (c == '%')
            out += "%25";
        else if (c == '/')
            out += "%2F";
        else if (c == '\\')
            out += "%5C";
        else
            out += c;
    }
    return out;
}

QString entry(const std::vector<AnsiString>& key, const AnsiString& name) {
    AnsiString path;
    for (const AnsiString& part : key) path += escaped(part) + "/";
    return toQt(path + name);
}

QString keyMark(const std::vector<AnsiString>& key) { return entry(key, kKeyMark); }

QString valueEntry(const std::vector<AnsiString>& key, const AnsiString& name) {
    return entry(key, name.empty() ? AnsiString(kUnnamed) : escaped(name));
}

bool keyStored(QSettings& store, const std::vector<AnsiString>& key) {
    return key.empty() || store.contains(keyMark(key));
}

// Marks the key and every missing parent as existing (in the settings object only).
void markKey(QSettings& store, const std::vector<AnsiString>& key) {
    std::vector<AnsiString> part;
    for (const AnsiString& name : key) {
        part.push_back(name);
        if (!store.contains(keyMark(part))) store.setValue(keyMark(part), QString());
    }
}

// Whether a write can replace the store file. Asked before any change: QSettings keeps a
// change it could not write for every later object on the same file, so a refused write
// would still be read in this process.
bool storeWritable(const QString& file) {
    QFileInfo info(file);
    QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) return false;
    if (info.exists() && !info.isFile()) return false;
    if (info.exists() && access(QFile::encodeName(file).constData(), W_OK) != 0) return false;
    return access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

[[noreturn]] void setDataFailed(const AnsiString& name) {
    throw ERegistryException("Failed to set data for '" + name + "'");
}

}  // namespace

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(unsigned access)
    : RootKey([this] { return root_; },
              [this](const HKEY& k) {
                  if (k != root_) CloseKey();
                  root_ = k;
              }),
      Access([this] { return access_; }, [this](const unsigned& a) { access_ = a; }),
      root_(HKEY_CURRENT_USER),
      access_(access) {}

TRegistry::~TRegistry() { CloseKey(); }

// The key's path in lower case: from the open key, or from the root when none is open or
// the path begins with a backslash. Empty parts (doubled or trailing backslashes) are
// dropped.
std::vector<AnsiString> TRegistry::target(const AnsiString& key) const {
    bool absolute = !key.empty() && key[0] == '\\';
    std::vector<AnsiString> path = open_ && !absolute ? current_ : std::vector<AnsiString>();
    AnsiString part;
    for (size_t i = 0; i <= key.size(); i++) {
        if (i == key.size() || key[i] == '\\') {
            if (!part.empty()) path.push_back(AnsiLowerCase(part));
            part.clear();
        } else {
            part += key[i];
        }
    }
    return path;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
    QString file = storeFile(root_);
    if (file.isEmpty()) return false;
    std::vector<AnsiString> path = target(key);
    QSettings store(file, QSettings::IniFormat);
    if (!keyStored(store, path)) {
        if (!canCreate || !(access_ & KEY_CREATE_SUB_KEY)) return false;
        // A key the store cannot take is opened all the same: the value written next
        // reports the store's failure.
        if (storeWritable(file)) {
            markKey(store, path);
            store.sync();
        }
    }
    CloseKey();
    current_ = path;
    openAccess_ = access_;
    open_ = true;
    return true;
}

// Asks for read rights only, whatever Access says.
bool TRegistry::KeyExists(const AnsiString& key) {
    QString file = storeFile(root_);
    if (file.isEmpty()) return false;
    QSettings store(file, QSettings::IniFormat);
    return keyStored(store, target(key));
}

bool TRegistry::ValueExists(const AnsiString& name) {
    if (!open_ || !(openAccess_ & KEY_QUERY_VALUE)) return false;
    QSettings store(storeFile(root_), QSettings::IniFormat);
    return store.contains(valueEntry(current_, name));
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
    if (!open_ || !(openAccess_ & KEY_SET_VALUE)) setDataFailed(name);
    QString file = storeFile(root_);
    if (!storeWritable(file)) setDataFailed(name);
    QSettings store(file, QSettings::IniFormat);
    markKey(store, current_);
    store.setValue(valueEntry(current_, name), toQt(AnsiString(kString) + ":" + value));
    store.sync();
    if (store.status() != QSettings::NoError) setDataFailed(name);
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
    if (!open_ || !(openAccess_ & KEY_QUERY_VALUE)) return "";
    QSettings store(storeFile(root_), QSettings::IniFormat);
    QVariant stored = store.value(valueEntry(current_, name));
    if (!stored.isValid()) return "";
    AnsiString typed = fromQt(stored.toString());
    if (typed.empty()) return "";
    size_t colon = typed.find(':');
    if (colon == AnsiString::npos) throw ERegistryException("Invalid data type for '" + name + "'");
    AnsiString type = typed.substr(0, colon);
    AnsiString data = typed.substr(colon + 1);
    if (data.empty()) return "";  // a value without data, whatever its type
    if (type != kString && type != kExpandString)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return data.substr(0, data.find('\0'));
}

void TRegistry::CloseKey() {
    open_ = false;
    current_.clear();
    openAccess_ = 0;
}
