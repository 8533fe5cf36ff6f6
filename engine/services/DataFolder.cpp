/*
 * Works out the data folder once, creates it and remembers it until the override is set again.
 * Resolve reads the override and environment afresh and caches nothing.
 */
#include "engine/services/DataFolder.h"

#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/services/Files.h"

namespace ks::DataFolder {
namespace {

struct State {
    std::string override;
    std::string path;  // resolved and created; empty until first use
};

State& Get() {
    static State state;
    return state;
}

}  // namespace

void SetOverride(const std::string& path) {
    Get().override = path;
    // Makes the next Path() resolve and create again; a reference returned earlier sees the change
    // too.
    Get().path.clear();
}

std::string Resolve() {
    if (!Get().override.empty()) return Get().override;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kerbside";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/kerbside";
    return "data";
}

const std::string& Path() {
    State& state = Get();
    if (state.path.empty()) {
        state.path = Resolve();
        // The path stays cached after a failure, so the error is not repeated and creation not
        // retried until SetOverride.
        if (!Files::CreateFolders(state.path)) Log::Error("Cannot create the data folder " + state.path);
    }
    return state.path;
}

std::string File(const std::string& name) {
    return Path() + "/" + name;
}

}  // namespace ks::DataFolder
