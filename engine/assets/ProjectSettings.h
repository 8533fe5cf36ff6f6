#pragma once
// ProjectSettings: assets/settings/project.json, read when the asset root is set.
// Design notes:
// - Layer names (32 entries; layer 0 "Default", 2 "Ignore Raycast" and 5 "UI" are required), tags
//   ("Untagged" required), the fixed physics step (0.001 to 0.1 s: a smaller one would take minutes per
//   game second) and the screen size.
// - Until a project file is read the built-in values apply, so tests and tools work without one.
// - The file is a plain record in the asset format:
//     {"layers": ["Default", "TransparentFX", ...], "tags": ["Untagged", ...], "fixedTimestep": 0.02,
//      "screenWidth": 1080, "screenHeight": 1920}

#include <string>
#include <string_view>
#include <vector>

namespace ks {

struct ProjectSettings {
    // A fresh value holds the built-in settings, so a project file lists only what it changes.
    std::vector<std::string> layers = BuiltInLayers();  // index = layer; "" for unnamed
    std::vector<std::string> tags = BuiltInTags();
    float fixedTimestep = 0.02f;
    int screenWidth = 1080;
    int screenHeight = 1920;

    // The built-in settings (the engine's layer names, the common tags, 0.02 s, 1080 x 1920).
    static ProjectSettings BuiltIn() { return {}; }
    static std::vector<std::string> BuiltInLayers();
    static std::vector<std::string> BuiltInTags();
    // The settings in force.
    static const ProjectSettings& Current();
    // Replaces the settings in force and the layer table of ks::Layers.
    static void SetCurrent(ProjectSettings settings);
    // True when the tag is one of `tags`.
    bool HasTag(std::string_view tag) const;
    // "" when sound, else what is wrong ("expected layer 2 to be \"Ignore Raycast\"").
    std::string Problem(std::string* jsonPath = nullptr) const;
};

}  // namespace ks
