/*
 * Holds the one set of project settings in force and checks candidate settings for mistakes.
 * SetCurrent stores a set and passes its layer names on to Layers. Problem only reports, and
 * SetCurrent does not call it, so a caller who wants checked settings has to run it first.
 */
#include "engine/assets/ProjectSettings.h"

#include <algorithm>
#include <array>

#include "engine/scene/Layers.h"

namespace ks {
namespace {

ProjectSettings& Stored() {
    static ProjectSettings settings;
    return settings;
}

}  // namespace

// The default member values call this and BuiltInTags, also while Stored builds its static, so
// neither may read Current.
std::vector<std::string> ProjectSettings::BuiltInLayers() {
    const auto& names = Layers::BuiltInNames();
    return {names.begin(), names.end()};
}

std::vector<std::string> ProjectSettings::BuiltInTags() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

const ProjectSettings& ProjectSettings::Current() {
    return Stored();
}

void ProjectSettings::SetCurrent(ProjectSettings settings) {
    // Pads a short list with empty names or cuts a long one, so that the copy below exactly fills
    // the array.
    settings.layers.resize(Layers::kCount);
    std::array<std::string, Layers::kCount> names;
    std::copy(settings.layers.begin(), settings.layers.end(), names.begin());
    Layers::SetNames(names);
    Stored() = std::move(settings);
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string ProjectSettings::Problem(std::string* jsonPath) const {
    auto problem = [&](std::string path, std::string what) {
        if (jsonPath) *jsonPath = std::move(path);
        return what;
    };
    if (layers.size() > static_cast<size_t>(Layers::kCount))
        return problem("layers", "expected at most 32 layer names");
    const std::pair<int, const char*> required[] = {{0, "Default"}, {2, "Ignore Raycast"}, {5, "UI"}};
    for (const auto& [index, name] : required)
        if (static_cast<size_t>(index) >= layers.size() || layers[static_cast<size_t>(index)] != name)
            return problem("layers[" + std::to_string(index) + "]",
                           "expected layer " + std::to_string(index) + " to be \"" + name + "\"");
    // A repeat is reported at its later place: "UI" at 5 and again at 6 gives layers[6]. Unnamed
    // layers may repeat.
    for (size_t i = 0; i < layers.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (!layers[i].empty() && layers[i] == layers[j])
                return problem("layers[" + std::to_string(i) + "]", "expected a layer name used once");
    if (!HasTag("Untagged")) return problem("tags", "expected the tag \"Untagged\" among the tags");
    // The negated comparison refuses NaN as well as zero and negative steps.
    if (!(fixedTimestep > 0.f)) return problem("fixedTimestep", "expected a positive number of seconds");
    if (screenWidth <= 0) return problem("screenWidth", "expected a positive number of pixels");
    if (screenHeight <= 0) return problem("screenHeight", "expected a positive number of pixels");
    return "";
}

}  // namespace ks
