// kerbside: runs the game. See `kerbside --help`.
#include <cstdio>

#include "app/GameRegistration.h"
#include "engine/runner/GameRunner.h"
#include "engine/runner/RunOptions.h"

int main(int argc, char** argv) {
    ks::CommandLineResult parsed = ks::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        if (parsed.exitCode == 0) {
            std::fputs(parsed.message.c_str(), stdout);
        } else {
            std::fprintf(stderr, "kerbside: %s\n", parsed.message.c_str());
        }
        return parsed.exitCode;
    }
    ks::GameHooks hooks;
    hooks.registerTypes = ks::RegisterGameTypes;
    return ks::RunGame(*parsed.options, hooks);
}
