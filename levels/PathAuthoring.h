#pragma once
// PathAuthoring: the authoring command behind "kerbside-tool paths fill".
// Design notes:
// - Runs PathController::GetPoints on the paths of a template and writes the template back: each path
//   gets its object's children appended to pathPoints, in child order.
// - GetPoints appends, so filling twice doubles the list, as authors know it; `replace` empties each
//   list first, which is what re-filling a path after moving its children needs.
// - Every path of the template (inactive objects too) unless names are given; a given name that matches
//   no path is an error, and nothing is written then.

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"

namespace ks {

struct PathFillOptions {
    // Names of the path objects to fill; empty fills every path of the template.
    std::vector<std::string> objectNames;
    // Empty each list before filling it.
    bool replace = false;
};

struct PathFillResult {
    // One entry per filled path: its object's path below the template root and its new point count.
    struct Filled {
        std::string object;
        int points = 0;
    };
    std::vector<Filled> filled;
};

// Fills the paths of the template at templatePath ("Levels/Prefabs/Level 1") and saves it.
// False with `error` set when the template cannot be loaded or written, or a named path is missing.
bool FillTemplatePaths(const std::string& templatePath, const PathFillOptions& options,
                       PathFillResult& result, AssetError& error);

}  // namespace ks
