/*
 * Runs a call inside a catch-all and hands what it throws to one replaceable reporter, with a
 * plain message box as the fallback.
 */
#include "Dispatch.h"

#include "Windows.h"

namespace {

std::function<bool(Exception&)>& reporter() {
    // Built on first use, so the reporter can be set even during static initialisation.
    static std::function<bool(Exception&)> show;
    return show;
}

void showCaught(Exception& e) {
    try {
        if (!reporter() || !reporter()(e))
            MessageBoxA(GetDesktopWindow(), e.Message.c_str(), "", MB_OK | MB_ICONERROR);
    } catch (...) {
        // Nothing may escape towards Qt, not even from the box itself.
    }
}

}  // namespace

void SetDispatchReporter(std::function<bool(Exception&)> show) { reporter() = std::move(show); }

void Dispatch(const std::function<void()>& call) {
    if (!call) return;
    try {
        call();
    } catch (Exception& e) {
        showCaught(e);
    } catch (...) {
        Exception e("");
        showCaught(e);
    }
}
