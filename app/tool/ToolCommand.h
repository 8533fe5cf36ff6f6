#pragma once
// kerbside-tool commands: each app/tool/*.cpp defines one command and registers it with a static
// ToolCommandRegistrar; kerbside-tool.cpp turns every registered command into a subcommand. The command
// line library is compiled only in kerbside-tool.cpp, so commands see plain option values.
// Every command gets --assets DIR (default "assets"); the asset root is set before the command runs.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ks::tool {

struct ToolOption {
    // Text: one value; Flag: present or not; List: given any number of times ("--hand A --hand B").
    enum class Kind { Text, Flag, List };
    std::string name;  // "--out"
    std::string help;
    Kind kind = Kind::Text;
    bool required = false;
};

// What a command receives: the asset folder and its option values by name.
struct ToolContext {
    std::string assets;
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> flags;
    std::map<std::string, std::vector<std::string>> lists;

    const std::string& Text(const std::string& name) const { return texts.at(name); }
    bool Flag(const std::string& name) const { return flags.at(name); }
    const std::vector<std::string>& List(const std::string& name) const { return lists.at(name); }
};

struct ToolCommand {
    std::string name;
    std::string description;
    std::vector<ToolOption> options;
    // The process exit code: 0 on success.
    std::function<int(const ToolContext&)> run;
};

// Every registered command, in registration order.
std::vector<const ToolCommand*>& ToolCommands();

struct ToolCommandRegistrar {
    explicit ToolCommandRegistrar(const ToolCommand& command) { ToolCommands().push_back(&command); }
};

}  // namespace ks::tool
