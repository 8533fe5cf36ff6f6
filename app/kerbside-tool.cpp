// kerbside-tool: the authoring commands that read and write the asset files. Each command lives in its
// own app/tool/*.cpp; this file only builds the command line around them.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>

#include "app/GameRegistration.h"
#include "app/tool/ToolCommand.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"

namespace ks::tool {

// The list is a function-local static, built on the first call, so code in other source files can
// add to it before main, whatever order their globals are initialised in.
std::vector<const ToolCommand*>& ToolCommands() {
    static std::vector<const ToolCommand*> commands;
    return commands;
}

}  // namespace ks::tool

int main(int argc, char** argv) {
    using namespace ks;
    using namespace ks::tool;
    // Types are registered before parsing because the chosen command runs inside CLI11_PARSE, and
    // loading assets needs them.
    RegisterEngineTypes(TypeRegistry::Instance());
    RegisterGameTypes(TypeRegistry::Instance());

    CLI::App app{"kerbside-tool: authoring commands on the asset files"};
    app.require_subcommand(1);
    std::vector<const ToolCommand*> commands = ToolCommands();
    // Initialisation order across source files is not fixed, so sorting by name keeps the help
    // listing stable.
    std::sort(commands.begin(), commands.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });

    // One context per command, filled by the parser; only the chosen command's runs.
    std::map<const ToolCommand*, ToolContext> contexts;
    int exitCode = 0;
    for (const ToolCommand* command : commands) {
        // The parser and the callback keep references into this context until parsing ends. A
        // std::map never moves its elements, so adding the next command's context leaves them
        // valid.
        ToolContext& context = contexts[command];
        context.assets = "assets";
        CLI::App* sub = app.add_subcommand(command->name, command->description);
        sub->add_option("--assets", context.assets, "The asset folder (default: assets)");
        for (const ToolOption& option : command->options) {
            if (option.kind == ToolOption::Kind::Flag) {
                sub->add_flag(option.name, context.flags[option.name], option.help);
            } else if (option.kind == ToolOption::Kind::List) {
                CLI::Option* o = sub->add_option(option.name, context.lists[option.name], option.help);
                if (option.required) o->required();
            } else {
                CLI::Option* o = sub->add_option(option.name, context.texts[option.name], option.help);
                if (option.required) o->required();
            }
        }
        // Runs during parsing, once the subcommand's options are filled in. The asset root must be
        // set before the command runs; if that fails, the command is skipped and the exit code is
        // 1.
        sub->callback([command, &context, &exitCode] {
            AssetError error;
            if (!AssetDatabase::SetRoot(context.assets, &error)) {
                std::cerr << error.Message() << "\n";
                exitCode = 1;
                return;
            }
            exitCode = command->run(context);
        });
    }
    // On a parse error or a help request the macro returns from main itself, so the line below
    // yields the chosen command's result.
    CLI11_PARSE(app, argc, argv);
    return exitCode;
}
