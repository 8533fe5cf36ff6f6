// paths fill: fills the pathPoints of the paths (PathController, CoverWall, TargetPointPath) of a
// template from each path object's children, in child order, and writes the template back.
//   kerbside-tool paths fill "Levels/Prefabs/Level 1" [--path "Cover 1,Cover 2"] [--replace]
// Without --replace the children are appended to what the list holds (filling twice doubles it); with
// it each list is emptied first, which is what re-filling after moving points needs.
#include <iostream>
#include <sstream>

#include "app/tool/ToolCommand.h"
#include "levels/PathAuthoring.h"

namespace ks::tool {
namespace {

std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> names;
    std::stringstream in(text);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

int PathsCommand(const ToolContext& context) {
    if (context.Text("action") != "fill") {
        std::cerr << "paths: unknown action \"" << context.Text("action") << "\" (expected: fill)\n";
        return 2;
    }
    PathFillOptions options;
    options.objectNames = SplitNames(context.Text("--path"));
    options.replace = context.Flag("--replace");
    PathFillResult result;
    AssetError error;
    if (!FillTemplatePaths(context.Text("template"), options, result, error)) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    for (const PathFillResult::Filled& path : result.filled)
        std::cout << "paths fill: " << path.object << ": " << path.points << " points\n";
    std::cout << "paths fill: " << result.filled.size() << " paths of " << context.Text("template")
              << " written\n";
    return 0;
}

const ToolCommand command{
    "paths",
    "paths fill TEMPLATE: fill each path's pathPoints from its object's children and write the template",
    {
        {"action", "The action: fill", ToolOption::Kind::Text, true},
        {"template", "The template's asset path, e.g. \"Levels/Prefabs/Level 1\"", ToolOption::Kind::Text,
         true},
        {"--path", "Only the path objects with these names (comma-separated); default: every path",
         ToolOption::Kind::Text, false},
        {"--replace", "Empty each list before filling it (default: append, as GetPoints does)",
         ToolOption::Kind::Flag},
    },
    PathsCommand,
};
const ToolCommandRegistrar registrar(command);

}  // namespace
}  // namespace ks::tool
