// ragdoll: builds, clears, fills and copies the ragdoll of a model template (see ragdoll/RagdollAuthoring.h).
//   kerbside-tool ragdoll add TEMPLATE [--size-factor F] [--hand TEMPLATE]...
//   kerbside-tool ragdoll clear TEMPLATE
//   kerbside-tool ragdoll properties TEMPLATE
//   kerbside-tool ragdoll copy TEMPLATE --to TEMPLATE...
// Each writes the templates it changed in the canonical form, or names what is missing and writes nothing.
#include <cmath>
#include <iostream>
#include <string>

#include "app/tool/ToolCommand.h"
#include "ragdoll/RagdollAuthoring.h"

namespace ks::tool {
namespace {

// Empty text succeeds and leaves `factor` alone, so the value the options start with stays in
// force. On failure `factor` may already be overwritten, so the caller must not go on with it.
bool ParseFactor(const std::string& text, float& factor) {
    if (text.empty()) return true;
    try {
        size_t used = 0;
        factor = std::stof(text, &used);
        // stof stops at the first character it cannot use: "1.5x" gives 1.5 with used = 3 against
        // a size of 4, and is refused. It also accepts "inf" and "nan", which the isfinite test
        // turns away.
        return used == text.size() && std::isfinite(factor) && factor > 0.f;
    } catch (const std::exception&) {
        // stof throws both for text that is no number and for one out of float's range. Either
        // becomes a plain false, so the user gets the usage message.
        return false;
    }
}

void Print(const std::string& action, const std::string& what, const RagdollReport& report) {
    std::cout << "ragdoll " << action << ": " << what << ": " << report.bodies << " bodies, " << report.joints
              << " joints, " << report.bodyParts << " body parts\n";
}

// Returns 2 for a wrong command line, before any template function is called, 1 when the chosen
// operation fails, and 0 on success. Each branch only sets `ok`, leaving failure and the summary
// to the shared code at the end.
int RagdollCommand(const ToolContext& context) {
    const std::string& action = context.Text("action");
    const std::string& path = context.Text("template");
    RagdollReport report;
    AssetError error;
    bool ok = false;
    if (action == "add") {
        RagdollAddOptions options;
        if (!ParseFactor(context.Text("--size-factor"), options.sizeFactor)) {
            std::cerr << "ragdoll add: --size-factor: expected a number above 0, got \""
                      << context.Text("--size-factor") << "\"\n";
            return 2;
        }
        options.hands = context.List("--hand");
        ok = AddRagdollToTemplate(path, options, report, error);
    } else if (action == "clear") {
        ok = ClearRagdollOnTemplate(path, report, error);
    } else if (action == "properties") {
        ok = RagdollPropertiesOfTemplate(path, report, error);
    } else if (action == "copy") {
        // One option table serves all four actions, so the need for a target, which only copy has,
        // is checked here.
        if (context.List("--to").empty()) {
            std::cerr << "ragdoll copy: --to: expected at least one target template\n";
            return 2;
        }
        ok = CopyRagdollToTemplates(path, context.List("--to"), report, error);
        // Printed in addition to the common summary below, which names only the source template.
        if (ok)
            std::cout << "ragdoll copy: " << report.bones << " bones copied from " << path << " to "
                      << context.List("--to").size() << " templates\n";
    } else {
        std::cerr << "ragdoll: unknown action \"" << action
                  << "\" (expected: add, clear, properties, copy)\n";
        return 2;
    }
    if (!ok) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    Print(action, path, report);
    return 0;
}

const ToolCommand command{
    "ragdoll",
    "ragdoll add|clear|properties|copy TEMPLATE: build, clear, fill or copy a model's ragdoll and write it",
    {
        {"action", "The action: add, clear, properties or copy", ToolOption::Kind::Text, true},
        {"template", "The model template's asset path, e.g. \"templates/enemies/models/BikerGang V1\"",
         ToolOption::Kind::Text, true},
        {"--size-factor", "add: multiplies every collider size (default 1)", ToolOption::Kind::Text, false},
        {"--hand", "add: a template to hang under the right hand (repeatable)", ToolOption::Kind::List,
         false},
        {"--to", "copy: a template to copy the ragdoll onto (repeatable)", ToolOption::Kind::List, false},
    },
    RagdollCommand,
};
// Must stay below `command`: objects in one source file are initialised in the order they are
// defined, and the registrar is handed the finished command.
const ToolCommandRegistrar registrar(command);

}  // namespace
}  // namespace ks::tool
