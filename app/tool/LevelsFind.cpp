// levels find: rebuilds the level list asset from every LevelScriptable in the asset folder "Levels",
// ordered by the number in each asset's name ("Level 2" before "Level 10"), keeping the list's
// loopStartLevelIndex.
//   kerbside-tool levels find [--list managers/LevelManager]
#include <iostream>

#include "app/tool/ToolCommand.h"
#include "levels/LevelListAuthoring.h"

namespace ks::tool {
namespace {

int LevelsCommand(const ToolContext& context) {
    if (context.Text("action") != "find") {
        std::cerr << "levels: unknown action \"" << context.Text("action") << "\" (expected: find)\n";
        return 2;
    }
    const std::string list = context.Text("--list").empty() ? kDefaultLevelListPath : context.Text("--list");
    std::vector<std::string> ordered;
    AssetError error;
    if (!RebuildLevelList(list, ordered, error)) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    for (size_t i = 0; i < ordered.size(); ++i)
        std::cout << "levels find: " << i << ": " << ordered[i] << "\n";
    std::cout << "levels find: " << ordered.size() << " levels written to " << list << "\n";
    if (ordered.empty()) std::cerr << "levels find: warning: the folder Levels holds no LevelScriptable\n";
    return 0;
}

const ToolCommand command{
    "levels",
    "levels find: rebuild the level list from the LevelScriptable assets of the folder Levels, by number",
    {
        {"action", "The action: find", ToolOption::Kind::Text, true},
        {"--list", std::string("The level list asset to write (default: ") + kDefaultLevelListPath + ")",
         ToolOption::Kind::Text, false},
    },
    LevelsCommand,
};
const ToolCommandRegistrar registrar(command);

}  // namespace
}  // namespace ks::tool
