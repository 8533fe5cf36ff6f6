#include "engine/assets/ProjectSettings.h"
#include "engine/assets/TypeRegistry.h"

namespace ks {

// Transform is abstract here: every object has exactly one, made by the object itself, and its pose is
// written as the object's own keys. ProjectSettings is the record of settings/project.json.
void RegisterAssetTypes(TypeRegistry& registry) {
    registry.AbstractComponent<Transform>("Transform");
    registry.Record<ProjectSettings>("ProjectSettings")
        .Field("layers", &ProjectSettings::layers)
        .Field("tags", &ProjectSettings::tags)
        // A physics step from 1 ms (a thousand steps a game second) to 0.1 s (ten).
        .Field("fixedTimestep", &ProjectSettings::fixedTimestep)
        .Range(0.001, 0.1)
        .Field("screenWidth", &ProjectSettings::screenWidth)
        .Field("screenHeight", &ProjectSettings::screenHeight);
}

}  // namespace ks
