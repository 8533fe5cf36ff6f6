/*
 * Loads a template, runs GetPoints on each selected path and saves once at the end. Names are
 * checked before any list is touched, so a misspelt one leaves the lists and the file as they
 * were. The result is collected along the way and stays filled even when the save then fails.
 */
#include "levels/PathAuthoring.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "levels/PathController.h"

namespace ks {

namespace {

// The object's path of names below the template root ("" for the root itself).
std::string PathBelow(const Transform& root, const Transform& object) {
    std::string path;
    // Walks up from the object and puts each parent's name in front: for B below A below the root,
    // path is "B", then "A/B".
    for (const Transform* t = &object; t && t != &root; t = t->Parent())
        path = path.empty() ? t->gameObject().Name() : t->gameObject().Name() + "/" + path;
    return path;
}

}  // namespace

bool FillTemplatePaths(const std::string& templatePath, const PathFillOptions& options,
                       PathFillResult& result, AssetError& error) {
    result.filled.clear();
    Template* tmpl = AssetDatabase::LoadTemplate(templatePath, &error);
    if (!tmpl) return false;

    std::vector<PathController*> paths = tmpl->Root().GetComponentsInChildren<PathController>(true);
    if (!options.objectNames.empty()) {
        for (const std::string& name : options.objectNames) {
            const bool found = std::any_of(paths.begin(), paths.end(),
                                           [&](const PathController* p) { return p->Name() == name; });
            if (!found) {
                error = {AssetDatabase::TemplateFile(templatePath), "",
                         "expected an object named \"" + name +
                             "\" with a PathController, CoverWall or TargetPointPath"};
                return false;
            }
        }
        // The remaining paths keep the order of the search, not that of objectNames, and paths
        // sharing a given name all stay.
        std::erase_if(paths, [&](const PathController* p) {
            return std::find(options.objectNames.begin(), options.objectNames.end(), p->Name()) ==
                   options.objectNames.end();
        });
    }

    for (PathController* path : paths) {
        // With three children and three old points, the reported count is 3 after clearing and 6
        // without.
        if (options.replace) path->pathPoints.clear();
        path->GetPoints();
        result.filled.push_back({PathBelow(tmpl->Root().transform(), path->transform()),
                                 static_cast<int>(path->pathPoints.size())});
    }
    return AssetDatabase::SaveTemplate(*tmpl, &error);
}

}  // namespace ks
