#pragma once
// AssetDatabase: the asset folder, its file naming, and the process-wide caches of templates and data.
// Design notes:
// - Assets are named by path without extension: "templates/Bullet" is <root>/templates/Bullet.template.json,
//   "Levels/Level 1" is <root>/Levels/Level 1.asset.json, scene "Main" is <root>/scenes/Main.scene.json.
// - Templates and data assets are loaded once and cached for the process (they outlive scene loads);
//   failures are cached too and logged once. The type a data asset's file declares (what a reference
//   to an asset not loaded yet is checked against) is read once too. Scenes are built fresh on every
//   load (the last scene text's parse is reused while the text is the same).
// - Every loader returns false or null with an AssetError (file, JSON path, expectation) and never throws
//   or crashes on bad input. Without an error out-parameter the error is logged.
// - Building is two passes: every object dormant with its components and fields, then references resolve,
//   then (for scenes) every root wakes in order. A failed build leaves nothing behind.
// - SetRoot and ClearCache invalidate every cached pointer; call them at start-up (or between tests).

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ks::AssetDatabase {

// Sets the asset folder (the programs pass --assets, default "assets"), clears the caches and reads
// settings/project.json (a missing file keeps the built-in settings). False on a malformed project file.
bool SetRoot(const std::string& path, AssetError* error = nullptr);
// The asset folder ("assets" until set).
const std::string& Root();
// Drops every cached template and data asset (tests; tools after writing files).
void ClearCache();

// File of an asset path: "<root>/<path>.template.json", "<root>/<path>.asset.json",
// "<root>/scenes/<name>.scene.json".
std::string TemplateFile(const std::string& path);
std::string DataFile(const std::string& path);
std::string SceneFile(const std::string& name);

// Builds scene `name` into `scene` (wake = run the creation steps of its roots in order). This is the
// engine's scene source.
bool BuildScene(Scene& scene, const std::string& name, AssetError* error = nullptr, bool wake = true);
// The same from text; `file` names the text in errors and is the file references are relative to.
bool BuildSceneFromText(Scene& scene, std::string_view text, const std::string& file,
                        AssetError* error = nullptr, bool wake = true);

// The template at this path, loaded on first use; null on error.
Template* LoadTemplate(const std::string& path, AssetError* error = nullptr);
// A template from text, cached under `path` (replacing an earlier one: tests, fuzzing, tools).
Template* LoadTemplateFromText(std::string_view text, const std::string& path, AssetError* error = nullptr);

// The data asset at this path, of registered type `type`, loaded on first use; null on error.
void* LoadData(const std::string& path, const TypeInfo& type, AssetError* error = nullptr);
// A data asset of whatever registered type its file declares; `type` receives it.
void* LoadDataAnyType(const std::string& path, const TypeInfo** type, AssetError* error = nullptr);
// A data asset from text, cached under `path`; `expected` may be null (any registered data type).
void* LoadDataFromText(std::string_view text, const std::string& path, const TypeInfo* expected,
                       AssetError* error = nullptr, const TypeInfo** type = nullptr);
// Typed form of LoadData.
template <class T>
T* Load(const std::string& path, AssetError* error = nullptr) {
    const TypeInfo* info = TypeRegistry::Instance().Find<T>();
    if (!info || info->kind != TypeKind::DataAsset) {
        if (error) *error = {DataFile(path), "", "expected a registered data asset type"};
        return nullptr;
    }
    return static_cast<T*>(LoadData(path, *info, error));
}

// Paths of every data asset of type `typeName` in folder (and its subfolders), sorted by path.
std::vector<std::string> ListData(const std::string& folder, const std::string& typeName);
// Every data asset of type T in a folder ("Levels"), sorted by path; loaded on first use.
template <class T>
std::vector<AssetRef<T>> LoadAll(const std::string& folder) {
    std::vector<AssetRef<T>> out;
    const TypeInfo* info = TypeRegistry::Instance().Find<T>();
    if (!info) return out;
    for (std::string& path : ListData(folder, info->name)) out.emplace_back(std::move(path));
    return out;
}

// Loads and validates every asset under the root (settings, data assets, templates, scenes) in path
// order and stops at the first error. `checked` receives the number of files that loaded.
bool CheckAll(AssetError* error = nullptr, int* checked = nullptr);

// True when write(load(file)) has the same content as the file (asset path relative to the root, with
// its extension: "templates/Bullet.template.json"); else an error saying where they differ.
bool CheckCanonical(const std::string& relativeFile, AssetError* error = nullptr);
// CheckCanonical on every asset file under the root, stopping at the first one that is not canonical.
bool CheckAllCanonical(AssetError* error = nullptr, int* checked = nullptr);

// Writes a template or data asset back to its file atomically (authoring tools).
bool SaveTemplate(const Template& tmpl, AssetError* error = nullptr);
bool SaveData(const std::string& path, const void* data, const TypeInfo& type, AssetError* error = nullptr);

}  // namespace ks::AssetDatabase
