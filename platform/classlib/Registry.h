// The class library's registry class over a per-user store: one INI file per root key
// under $XDG_CONFIG_HOME/Lirvan/ (~/.config when unset), read and written through QSettings,
// whose writes replace the file atomically. As in the Windows registry, key paths and value
// names compare ignoring case, and every value keeps its type.
#pragma once

#include <cstdint>
#include <vector>

#include "Property.h"
#include "SysUtils.h"

typedef struct HKEY__* HKEY;

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002)
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003)
#define HKEY_CURRENT_CONFIG ((HKEY)(uintptr_t)0x80000005)

// Access rights of a key: the store honours reading values, setting them and creating keys.
const unsigned KEY_QUERY_VALUE = 0x0001;
const unsigned KEY_SET_VALUE = 0x0002;
const unsigned KEY_CREATE_SUB_KEY = 0x0004;
const unsigned KEY_ENUMERATE_SUB_KEYS = 0x0008;
const unsigned KEY_NOTIFY = 0x0010;
const unsigned KEY_READ = 0x20019;
const unsigned KEY_WRITE = 0x20006;
const unsigned KEY_ALL_ACCESS = 0xF003F;

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry {
public:
    TRegistry();
    explicit TRegistry(unsigned access);
    ~TRegistry();  // closes the key held open
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // The root a key path starts from when no key is open, or when the path begins with a
    // backslash. Changing it closes the open key.
    Property<HKEY> RootKey;
    // The rights keys are opened with.
    Property<unsigned> Access;

    // Opens the key, relative to the open key if any; with `canCreate` a missing key is
    // created with its missing parents. True when the key is open; it becomes the current
    // key.
    bool OpenKey(const AnsiString& key, bool canCreate);
    // True when the key exists; opens nothing and leaves Access alone.
    bool KeyExists(const AnsiString& key);
    bool ValueExists(const AnsiString& name);
    // Sets a string value of the current key; ERegistryException when the store refuses.
    void WriteString(const AnsiString& name, const AnsiString& value);
    // The text of a string value up to its first NUL; "" for a missing value or one without
    // data; ERegistryException for a value of another type.
    AnsiString ReadString(const AnsiString& name);
    void CloseKey();

private:
    HKEY root_;
    unsigned access_;
    bool open_ = false;
    std::vector<AnsiString> current_;  // the open key's path, lower case
    unsigned openAccess_ = 0;          // the rights the current key was opened with

    std::vector<AnsiString> target(const AnsiString& key) const;
};
