// The entry of one libFuzzer target (LIRVAN_FUZZ_BODY names its body): the program's own
// start-up, the program's objects once, then libFuzzer's driver. A finding is printed with its
// input in hex, then the process aborts, so that libFuzzer keeps the input as a reproducer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzBodies.h"
#include "Startup.h"

extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv,
                                   int (*callback)(const uint8_t* data, size_t size));

namespace {

FuzzWorld* world = nullptr;
std::string worldFolder;

int OneInput(const uint8_t* data, size_t size) {
    const std::string bytes(size ? reinterpret_cast<const char*>(data) : "", size);
    const Findings findings = LIRVAN_FUZZ_BODY(*world, bytes);
    if (findings.empty()) return 0;
    for (const std::string& finding : findings)
        std::fprintf(stderr, "FINDING: %s\n", finding.c_str());
    std::fprintf(stderr, "reproducer (hex): %s\n", HexBytes(bytes).c_str());
    std::abort();
}

// libFuzzer ends the process with exit(): the account folder is removed then.
void RemoveWorldFolder() {
    std::error_code ec;
    if (!worldFolder.empty()) std::filesystem::remove_all(worldFolder, ec);
}

}  // namespace

// The sanitizers' settings of the suite, so that a target run by hand reports as CI does.
// fontconfig's one-time set-up holds blocks that the leak check at libFuzzer's exit() finds
// unreferenced; glibc keeps the locale search path it builds for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:argz_add_sep\n";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    // The account folder becomes the current directory: corpus folders and inputs given
    // relative to the caller's are made absolute first, and so is the artifacts' place.
    std::vector<std::string> args;
    const std::string here = std::filesystem::current_path().string();
    bool artifactPrefix = false;
    for (int i = 0; i < argc; i++) {
        std::string a = argv[i];
        for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            const std::string f = flag;
            if (a.rfind(f, 0) != 0) continue;
            if (f != "-dict=") artifactPrefix = true;
            if (a.size() > f.size() && a[f.size()] != '/') a = f + here + "/" + a.substr(f.size());
        }
        if (i > 0 && !a.empty() && a[0] != '-') a = std::filesystem::absolute(a).string();
        args.push_back(a);
    }
    if (!artifactPrefix) args.push_back("-artifact_prefix=" + here + "/");
    std::vector<char*> fuzzerArgv;
    for (std::string& a : args) fuzzerArgv.push_back(&a[0]);
    fuzzerArgv.push_back(nullptr);
    int fuzzerArgc = int(args.size());
    char** fuzzerArgs = fuzzerArgv.data();

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    return RunInApplication(qtArgc, qtArgv, [&] {
        FuzzWorld fuzzWorld;
        world = &fuzzWorld;
        worldFolder = fuzzWorld.dir.path();
        std::atexit(RemoveWorldFolder);
        // One input first, outside libFuzzer's leak checks: the libraries' one-time set-up
        // (fonts, for one) is no leak of an input.
        OneInput(nullptr, 0);
        return LLVMFuzzerRunDriver(&fuzzerArgc, &fuzzerArgs, OneInput);
    });
}
