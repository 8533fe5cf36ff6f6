// animations build: writes the humanoid's animation controller from the pose table (HumanoidPoses),
// baked onto the skeleton template, in the canonical asset form. Re-running it rewrites the same asset.
//   kerbside-tool animations build [--skeleton templates/characters/Humanoid] [--out animations/Humanoid]
// It refuses to write when the table misses or repeats a state of AnimationType, or the skeleton lacks
// a bone the table turns.
#include <filesystem>
#include <iostream>
#include <set>

#include "app/tool/PoseBaker.h"
#include "app/tool/ToolCommand.h"
#include "core/EnumController.h"
#include "engine/assets/AssetDatabase.h"

namespace ks::tool {
namespace {

constexpr const char* kDefaultSkeleton = "templates/characters/Humanoid";
constexpr const char* kDefaultOut = "animations/Humanoid";

// Every AnimationType name is a state, once, and nothing else is.
bool CheckStateNames(const std::vector<ClipLayer>& layers, std::string& error) {
    std::set<std::string> wanted;
    for (std::string_view name : EnumNames<AnimationType>::names) wanted.emplace(name);
    std::set<std::string> seen;
    for (const ClipLayer& layer : layers)
        for (const Clip& clip : layer.clips) {
            if (!wanted.count(clip.name)) {
                error = "the pose table has a state \"" + clip.name + "\" that is not an AnimationType";
                return false;
            }
            if (!seen.insert(clip.name).second) {
                error = "the pose table has the state \"" + clip.name + "\" twice";
                return false;
            }
        }
    for (const std::string& name : wanted)
        if (!seen.count(name)) {
            error = "the pose table has no state \"" + name + "\"";
            return false;
        }
    return true;
}

int AnimationsCommand(const ToolContext& context) {
    if (context.Text("action") != "build") {
        std::cerr << "animations: unknown action \"" << context.Text("action") << "\" (expected: build)\n";
        return 2;
    }
    const std::string skeletonPath =
        context.Text("--skeleton").empty() ? kDefaultSkeleton : context.Text("--skeleton");
    const std::string out = context.Text("--out").empty() ? kDefaultOut : context.Text("--out");

    const TypeInfo& type = *TypeRegistry::Instance().Find<AnimatorController>();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(AssetDatabase::DataFile(out)).parent_path(),
                                        ignored);
    // The skeleton names the controller it plays, so the first build starts from an empty one.
    if (!std::filesystem::exists(AssetDatabase::DataFile(out))) {
        const AnimatorController empty;
        AssetError saveError;
        if (!AssetDatabase::SaveData(out, &empty, type, &saveError)) {
            std::cerr << saveError.Message() << "\n";
            return 1;
        }
    }
    AssetError loadError;
    const Template* skeleton = AssetDatabase::LoadTemplate(skeletonPath, &loadError);
    if (!skeleton) {
        std::cerr << loadError.Message() << "\n";
        return 1;
    }
    const std::vector<ClipLayer> layers = HumanoidClipLayers();
    std::string error;
    AnimatorController controller;
    if (!CheckStateNames(layers, error) || !BakeController(*skeleton, layers, controller, error)) {
        std::cerr << "animations build: " << error << "\n";
        return 1;
    }
    const std::vector<std::string> problems = controller.Problems(out);
    for (const std::string& problem : problems) std::cerr << "animations build: " << problem << "\n";
    if (!problems.empty()) return 1;

    AssetError saveError;
    if (!AssetDatabase::SaveData(out, &controller, type, &saveError)) {
        std::cerr << saveError.Message() << "\n";
        return 1;
    }
    size_t states = 0, tracks = 0;
    for (const AnimatorLayer& layer : controller.layers)
        for (const AnimatorState& state : layer.states) {
            ++states;
            tracks += state.tracks.size();
        }
    std::cout << "animations build: " << states << " states (" << tracks << " bone tracks) in "
              << controller.layers.size() << " layers written to " << out << "\n";
    return 0;
}

const ToolCommand command{
    "animations",
    "animations build: write the humanoid's animation controller from the pose table, baked on its skeleton",
    {
        {"action", "The action: build", ToolOption::Kind::Text, true},
        {"--skeleton", std::string("The skeleton template (default: ") + kDefaultSkeleton + ")",
         ToolOption::Kind::Text, false},
        {"--out", std::string("The controller asset to write (default: ") + kDefaultOut + ")",
         ToolOption::Kind::Text, false},
    },
    AnimationsCommand,
};
const ToolCommandRegistrar registrar(command);

}  // namespace
}  // namespace ks::tool
