// Process exit, hookable for tests.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>

#include "Windows.h"

namespace {

std::mutex hookMutex;
std::function<void(UINT)>& exitHook() {
    static std::function<void(UINT)> hook;
    return hook;
}

}  // namespace

void SetExitProcessHook(std::function<void(UINT)> hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    exitHook() = std::move(hook);
}

void ExitProcess(UINT code) {
    std::function<void(UINT)> hook;
    {
        // The hook is copied under the lock and called after its release, so a hook that itself
        // calls SetExitProcessHook does not deadlock.
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = exitHook();
    }
    if (hook) {
        // With a hook installed ExitProcess returns, so the code after the call goes on running.
        hook(code);
        return;
    }
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    std::exit(static_cast<int>(code));
}
