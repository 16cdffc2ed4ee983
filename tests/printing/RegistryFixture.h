// A temporary config folder for the registry store, as XDG_CONFIG_HOME, for one test.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Registry.h"
#include "TestSupport.h"

// An environment variable set for one test and put back afterwards.
class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        const char* v = std::getenv(name);
        had_ = v != nullptr;
        if (v) old_ = v;
    }
    ~EnvVar() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    void set(const std::string& v) { setenv(name_, v.c_str(), 1); }
    void unset() { unsetenv(name_); }

private:
    const char* name_;
    bool had_;
    std::string old_;
};

inline std::string StoreFixture(const std::string& name) {
    return ReadFileBytes(std::string(LIRVAN_FIXTURES) + "/registry/" + name);
}

class RegistryTest : public ::testing::Test {
protected:
    TempDir dir;
    EnvVar xdgConfig{"XDG_CONFIG_HOME"};
    EnvVar home{"HOME"};
    std::string config;

    void SetUp() override { useConfig("config"); }

    // A fresh config folder (not made: the store makes it).
    void useConfig(const std::string& name) {
        config = dir.file(name);
        xdgConfig.set(config);
    }
    std::string store(const std::string& root = "HKEY_CURRENT_USER") const {
        return config + "/Lirvan/" + root + ".ini";
    }
    // The value as a fresh object reads it; "<no key>" when the key is missing.
    static std::string read(const AnsiString& key, const AnsiString& name,
                            HKEY root = HKEY_CURRENT_USER) {
        TRegistry reg;
        reg.RootKey = root;
        if (!reg.OpenKey(key, false)) return "<no key>";
        if (!reg.ValueExists(name)) return "<no value>";
        return reg.ReadString(name);
    }
    static void write(const AnsiString& key, const AnsiString& name, const AnsiString& text) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(key, true));
        reg.WriteString(name, text);
    }
};

inline bool runningAsRoot() { return geteuid() == 0; }
