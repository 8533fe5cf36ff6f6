// pose: records the local pose of every transform of a template below its root, or puts it back.
//   kerbside-tool pose save TEMPLATE
//   kerbside-tool pose restore TEMPLATE
// The pose lives in an AnimationPoseControl on the template's root (see ragdoll/RagdollAuthoring.h).
#include <iostream>

#include "app/tool/ToolCommand.h"
#include "ragdoll/RagdollAuthoring.h"

namespace ks::tool {
namespace {

int PoseCommand(const ToolContext& context) {
    const std::string& action = context.Text("action");
    const std::string& path = context.Text("template");
    RagdollReport report;
    AssetError error;
    bool ok = false;
    if (action == "save") {
        ok = SavePoseOfTemplate(path, report, error);
    } else if (action == "restore") {
        ok = RestorePoseOfTemplate(path, report, error);
    } else {
        std::cerr << "pose: unknown action \"" << action << "\" (expected: save, restore)\n";
        return 2;
    }
    if (!ok) {
        std::cerr << error.Message() << "\n";
        return 1;
    }
    std::cout << "pose " << action << ": " << report.bones << " bones of " << path << "\n";
    return 0;
}

const ToolCommand command{
    "pose",
    "pose save|restore TEMPLATE: record the local pose of every bone of a template, or put it back",
    {
        {"action", "The action: save or restore", ToolOption::Kind::Text, true},
        {"template", "The template's asset path", ToolOption::Kind::Text, true},
    },
    PoseCommand,
};
const ToolCommandRegistrar registrar(command);

}  // namespace
}  // namespace ks::tool
