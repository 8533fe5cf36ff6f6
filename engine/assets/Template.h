#pragma once
// Template: a loaded object hierarchy ("templates/Bullet") that Instantiate copies into a scene.
// Design notes:
// - The hierarchy is built once, dormant, in the asset database's own prototype scene, with nested
//   template instances expanded, overrides applied and references resolved; an instance is one deep copy.
// - Templates are cached for the process (see AssetDatabase); the prototype never wakes, so none of its
//   callbacks ever run. Authoring tools may edit Root() and write it back through AssetWriter.

#include <string>

#include "engine/scene/GameObject.h"

namespace ks {

class Template {
public:
    Template(std::string path, GameObject& root) : path_(std::move(path)), root_(&root) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The asset path ("templates/Bullet").
    const std::string& Path() const { return path_; }
    // The prototype root (dormant; lives in the prototype scene).
    GameObject& Root() const { return *root_; }
    // The root object's name.
    const std::string& Name() const { return root_->Name(); }

private:
    std::string path_;
    GameObject* root_;
};

}  // namespace ks
