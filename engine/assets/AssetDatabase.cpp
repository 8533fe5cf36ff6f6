/*
 * Turns asset paths into files under one root folder, loads them and keeps the results in a single
 * process-wide State. Templates, data assets and references look in the caches first and go to the
 * file, the text builder and the cache in turn on a miss, while scenes are built into the caller's
 * Scene and not kept. Whatever replaces or drops a cached asset moves the generation on, which is
 * how an AssetRef learns that its pointer is stale. The check functions run the same loaders over
 * the whole folder, and can write each asset back to compare it with its file.
 */
#include "engine/assets/AssetDatabase.h"

#include <map>
#include <set>

#include "engine/assets/AssetWriter.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/detail/AssetFiles.h"
#include "engine/assets/detail/Hierarchy.h"
#include "engine/assets/detail/Presence.h"
#include "engine/assets/detail/RecordText.h"
#include "engine/log/Log.h"
#include "engine/services/Files.h"

namespace ks {
namespace {

constexpr std::string_view kTemplateExt = ".template.json";
constexpr std::string_view kDataExt = ".asset.json";
constexpr std::string_view kSceneExt = ".scene.json";
constexpr const char* kSettingsFile = "settings/project.json";

// One loaded data asset. The value is held without its static type, so type must be compared
// before a caller casts the pointer.
struct CachedData {
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> value;
    detail::Presence spelled;  // what the file spelled out; goes with the value
};

struct State {
    std::string root = "assets";
    // Compared by each AssetRef with the number it last saw; it must move whenever a pointer
    // handed out earlier may have become invalid.
    uint32_t generation = 1;
    std::unique_ptr<Scene> prototypes;
    // Each Template sits behind its own pointer, so its address holds while other entries are
    // added or removed.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, AssetError, std::less<>> failedTemplates;
    std::map<std::string, CachedData, std::less<>> data;
    // The type each data asset file declares, for references to assets not loaded (yet): each scene
    // load checks its references, and a file read and parsed for its type once is not read again.
    std::map<std::string, std::string, std::less<>> declaredTypes;
    std::set<std::string, std::less<>> loading;      // templates being built (cycle detection)
    std::set<std::string, std::less<>> refFailures;  // AssetRef failures already logged
};

// Deliberately never destroyed: the prototypes are Objects, and the process-wide slot table they use may
// be gone by the time a static State would be destroyed at exit.
State& S() {
    static State* state = new State;
    return *state;
}

// The length test comes first because the subtraction would wrap for a string shorter than the
// ending.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Hands the error to the caller or logs it, but not both. The result is false in either case, so a
// failing function can end with return Report(...).
bool Report(const AssetError& e, AssetError* out) {
    if (out)
        *out = e;
    else
        Log::Error(e.Message());
    return false;
}

bool ReadFile(const std::string& file, std::string& text, AssetError& error) {
    std::string why;
    if (Files::ReadText(file, text, &why)) return true;
    error = {file, "", "expected a readable file"};
    return false;
}

// Makes the project file's settings current. A missing file counts as success and applies the
// built-in ones. A file that exists is read into a local object and replaces the current settings
// after both parsing and Problem succeed, so a bad file leaves the previous settings in force.
bool LoadSettings(AssetError& error, bool warnWhenMissing) {
    const std::string file = S().root + "/" + kSettingsFile;
    if (!Files::Exists(file)) {
        if (warnWhenMissing) Log::Warning("No " + file + ": the built-in project settings apply");
        ProjectSettings::SetCurrent(ProjectSettings::BuiltIn());
        return true;
    }
    std::string text;
    if (!ReadFile(file, text, error)) return false;
    const TypeInfo* type = TypeRegistry::Instance().Find<ProjectSettings>();
    ProjectSettings settings;
    if (!detail::ReadRecordText(*type, text, &settings, detail::JsonMode::Asset, file, error)) return false;
    std::string where;
    if (std::string problem = settings.Problem(&where); !problem.empty()) {
        error = {file, where, problem};
        return false;
    }
    ProjectSettings::SetCurrent(std::move(settings));
    return true;
}

Template* Cache(const std::string& path, GameObject& root) {
    auto& slot = S().templates[path];
    slot = std::make_unique<Template>(path, root);
    return slot.get();
}

// Builds a template and files the outcome under path: the template on success, the error on
// failure. The path is in loading just while the text is built, which lets a lookup of the same
// path from inside that build be recognised as a cycle.
Template* BuildTemplate(std::string_view text, const std::string& path, AssetError& error) {
    State& s = S();
    s.loading.insert(path);
    GameObject* root = detail::BuildTemplateText(text, AssetDatabase::TemplateFile(path), error);
    s.loading.erase(path);
    if (!root) {
        s.failedTemplates[path] = error;
        return nullptr;
    }
    return Cache(path, *root);
}

// The type a data asset's file declares (its cached value's type once loaded); null for a file that
// cannot be read or declares none (not remembered: such a file is looked at again next time).
const std::string* DeclaredType(const std::string& path, const std::string& file) {
    State& s = S();
    // A loaded value answers first, because LoadDataFromText can cache a value under a path whose
    // file declares another type or does not exist.
    if (auto it = s.data.find(path); it != s.data.end()) return &it->second.type->name;
    if (auto it = s.declaredTypes.find(path); it != s.declaredTypes.end()) return &it->second;
    std::string text, type;
    if (!Files::Exists(file) || !Files::ReadText(file, text) || !detail::PeekDataType(text, file, type))
        return nullptr;
    // The pointer leads into the map and holds until SaveData erases this entry or ClearCache
    // empties the map, so callers use it at once.
    return &s.declaredTypes.emplace(path, std::move(type)).first->second;
}

// Stores a value under path, overwriting an earlier one. The cache then lets go of the old value,
// so the caller moves the generation on first when an entry exists.
void* CacheData(const std::string& path, const TypeInfo* type, std::shared_ptr<void> value,
                detail::Presence spelled) {
    CachedData& slot = S().data[path];
    slot.type = type;
    slot.value = std::move(value);
    slot.spelled = std::move(spelled);
    return slot.value.get();
}

}  // namespace

namespace detail {

// The scene that owns the prototype objects. It is created on demand, so the first call after
// ClearCache starts an empty one.
Scene& PrototypeScene() {
    State& s = S();
    if (!s.prototypes) s.prototypes = std::make_unique<Scene>("Template prototypes");
    return *s.prototypes;
}

// Finds the template for an instance nested in another asset and says why there is none. Cycle,
// Missing and Broken are told apart so that the caller can word its own error; nested is filled
// for Broken alone.
Template* TemplateForInstance(const std::string& path, TemplateLookup& result, AssetError& nested) {
    State& s = S();
    // This must come before LoadTemplate, which would record the template still being built as
    // failed.
    if (s.loading.count(path)) {
        result = TemplateLookup::Cycle;
        return nullptr;
    }
    // The file is looked for last, since a template cached from text may have none, and an earlier
    // failure should come back as Broken with its stored error.
    if (!s.templates.count(path) && !s.failedTemplates.count(path) &&
        !Files::Exists(AssetDatabase::TemplateFile(path))) {
        result = TemplateLookup::Missing;
        return nullptr;
    }
    Template* t = AssetDatabase::LoadTemplate(path, &nested);
    result = t ? TemplateLookup::Ok : TemplateLookup::Broken;
    return t;
}

// Accepts relative paths with forward slashes that stay below the root. "Levels/Level 1" passes;
// "", "/a", "a/", "a//b", "./a" and "a/../b" do not.
bool IsAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // For "a/b" the parts start at 0 and 2; after the last one start is 4, past the size of 3, and
    // the loop ends.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string_view part(path.data() + start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Tests a reference without loading its target: a template has to be cached or have a file, and a
// data asset has to declare exactly the field's type. The text in expected is set only when the
// result is false.
bool CheckAssetRef(const std::type_info& target, const std::string& path, std::string& expected) {
    State& s = S();
    if (target == typeid(Template)) {
        const std::string file = AssetDatabase::TemplateFile(path);
        if (s.templates.count(path) || Files::Exists(file)) return true;
        expected = "expected an existing template, found no file " + file;
        return false;
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(target);
    if (!type || type->kind != TypeKind::DataAsset) {
        expected = "expected a registered data asset type for this field";
        return false;
    }
    const std::string file = AssetDatabase::DataFile(path);
    const std::string* actual = DeclaredType(path, file);
    // No declared type means a missing file, an unreadable one or one without a type. A file that
    // can be read passes here, so that its fault is not blamed on the reference.
    if (!actual) {
        std::string text;
        if (Files::Exists(file) && Files::ReadText(file, text)) return true;  // its own check reports it
        expected = "expected an existing " + type->name + " asset, found no file " + file;
        return false;
    }
    if (*actual == type->name) return true;
    expected = "expected a " + type->name + " asset, " + detail::QuoteJson(path) + " is a " + *actual;
    return false;
}

// Slow path of AssetRef, taken when its generation differs from the cache's. It picks the loader
// by type and gives null on failure.
void* LoadAssetForRef(const std::string& path, const std::type_info& type) {
    State& s = S();
    AssetError error;
    void* asset = nullptr;
    if (type == typeid(Template)) {
        asset = AssetDatabase::LoadTemplate(path, &error);
    } else if (const TypeInfo* info = TypeRegistry::Instance().Find(type);
               info && info->kind == TypeKind::DataAsset) {
        asset = AssetDatabase::LoadData(path, *info, &error);
    } else {
        error = {AssetDatabase::DataFile(path), "",
                 "expected a registered data asset type for this reference"};
    }
    // The loaders receive an error object and so do not log themselves. Inserting the path
    // succeeds just the first time, which limits the log to one line per path until ClearCache.
    if (!asset && s.refFailures.insert(path).second) Log::Error(error.Message());
    return asset;
}

// Finds what a file spelled out from the address of its loaded value, by a walk over the whole
// data cache. Null means that the cache does not hold this object; the result points into the
// cache entry and goes stale with it.
const Presence* CachedDataPresence(const void* data) {
    for (const auto& [path, cached] : S().data)
        if (cached.value.get() == data) return &cached.spelled;
    return nullptr;
}

uint32_t AssetCacheGeneration() {
    return S().generation;
}

}  // namespace detail

namespace AssetDatabase {

bool SetRoot(const std::string& path, AssetError* error) {
    RegisterAssetTypes(TypeRegistry::Instance());
    // An empty path means the current folder, and trailing slashes are dropped because file names
    // are joined with "/": "assets//" becomes "assets", while "/" alone stays.
    std::string root = path.empty() ? "." : path;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    ClearCache();
    S().root = std::move(root);
    // By now the caches are empty and the new root is set, so both remain true when the folder or
    // its settings are rejected.
    if (!Files::IsFolder(S().root)) return Report({S().root, "", "expected an asset folder"}, error);
    AssetError e;
    if (!LoadSettings(e, true)) return Report(e, error);
    return true;
}

const std::string& Root() {
    return S().root;
}

// Empties everything derived from files except the current project settings, which stay until
// LoadSettings runs again. Every template or data pointer taken before this call must be dropped
// or looked up again.
void ClearCache() {
    State& s = S();
    s.templates.clear();
    s.failedTemplates.clear();
    s.data.clear();
    s.declaredTypes.clear();
    detail::ForgetPeekedTrees();
    s.refFailures.clear();
    // The templates are gone by now, so none is left referring to a root object that this scene
    // destroys.
    s.prototypes.reset();
    ++s.generation;
}

// The three file name functions join text and do not check the path; the loaders test it with
// IsAssetPath before they open the file.
std::string TemplateFile(const std::string& path) {
    return S().root + "/" + path + std::string(kTemplateExt);
}
std::string DataFile(const std::string& path) {
    return S().root + "/" + path + std::string(kDataExt);
}
std::string SceneFile(const std::string& name) {
    return S().root + "/scenes/" + name + std::string(kSceneExt);
}

bool BuildScene(Scene& scene, const std::string& name, AssetError* error, bool wake) {
    const std::string file = SceneFile(name);
    std::string text;
    AssetError e;
    // Checked before the file is opened, so a name such as "../Main" cannot lead out of the scenes
    // folder.
    if (!detail::IsAssetPath(name))
        return Report({file, "", "expected a scene name inside the asset folder"}, error);
    if (!ReadFile(file, text, e)) return Report(e, error);
    return BuildSceneFromText(scene, text, file, error, wake);
}

bool BuildSceneFromText(Scene& scene, std::string_view text, const std::string& file, AssetError* error,
                        bool wake) {
    RegisterAssetTypes(TypeRegistry::Instance());
    AssetError e;
    if (!detail::BuildSceneText(scene, text, file, wake, e)) return Report(e, error);
    return true;
}

// Tries the cached template, then the cached failure, then the file. The pointer belongs to the
// cache and holds until ClearCache or until LoadTemplateFromText replaces this path.
Template* LoadTemplate(const std::string& path, AssetError* error) {
    State& s = S();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
    // A path that failed once gives the same error again without touching the file, so a repaired
    // file is noticed after ClearCache.
    if (auto it = s.failedTemplates.find(path); it != s.failedTemplates.end()) {
        Report(it->second, error);
        return nullptr;
    }
    const std::string file = TemplateFile(path);
    AssetError e;
    if (!detail::IsAssetPath(path))
        e = {file, "", "expected a template path inside the asset folder"};
    else if (s.loading.count(path))
        e = {file, "", "expected a template that does not contain itself"};
    std::string text;
    // A filled expected means that one of the checks above has already failed, and the file is
    // then left unread.
    if (e.expected.empty() && ReadFile(file, text, e)) {
        RegisterAssetTypes(TypeRegistry::Instance());
        if (Template* t = BuildTemplate(text, path, e)) return t;
    }
    // BuildTemplate records its own failures; this also covers a bad path, a cycle and an
    // unreadable file.
    s.failedTemplates[path] = e;
    Report(e, error);
    return nullptr;
}

// Puts a template built from text under path, in place of any cached template or failure. The old
// one goes before the new one is built, so when the text is bad the path ends up with a recorded
// failure and no template.
Template* LoadTemplateFromText(std::string_view text, const std::string& path, AssetError* error) {
    State& s = S();
    RegisterAssetTypes(TypeRegistry::Instance());
    if (auto it = s.templates.find(path); it != s.templates.end()) {
        // The prototype is destroyed through its Template, so this has to happen before the map
        // entry is erased. Pointers to the old template are invalid from here on, and the new
        // generation makes AssetRefs look it up again.
        detail::PrototypeScene().DestroyImmediate(it->second->Root());
        s.templates.erase(it);
        ++s.generation;
    }
    s.failedTemplates.erase(path);
    AssetError e;
    if (Template* t = BuildTemplate(text, path, e)) return t;
    Report(e, error);
    return nullptr;
}

// Reads a data asset and caches it under path. The cache and the type output change only after the
// text was read successfully, so bad text leaves an earlier value in place.
void* LoadDataFromText(std::string_view text, const std::string& path, const TypeInfo* expected,
                       AssetError* error, const TypeInfo** type) {
    std::shared_ptr<void> value;
    const TypeInfo* actual = nullptr;
    detail::Presence spelled;
    AssetError e;
    if (!detail::ReadDataAsset(text, DataFile(path), expected, value, actual, spelled, e)) {
        Report(e, error);
        return nullptr;
    }
    // Only a replacement makes pointers stale. A first load leaves the generation alone, which
    // spares the other AssetRefs a new lookup.
    if (S().data.count(path)) ++S().generation;
    if (type) *type = actual;
    return CacheData(path, actual, std::move(value), std::move(spelled));
}

namespace {

// Shared by both file loaders; a null expected accepts whichever type the file declares. Unlike a
// template, a data asset that fails is not remembered, so the next call reads its file again.
void* LoadDataImpl(const std::string& path, const TypeInfo* expected, const TypeInfo** type,
                   AssetError* error) {
    State& s = S();
    const std::string file = DataFile(path);
    if (auto it = s.data.find(path); it != s.data.end()) {
        // The cached object is of another type, and the caller would cast the pointer to the wrong
        // one, so this is an error even though the asset is loaded.
        if (expected && it->second.type != expected) {
            Report(
                {file, "type",
                 "expected a " + expected->name + " asset, got " + detail::QuoteJson(it->second.type->name)},
                error);
            return nullptr;
        }
        if (type) *type = it->second.type;
        return it->second.value.get();
    }
    AssetError e;
    std::string text;
    if (!detail::IsAssetPath(path)) {
        Report({file, "", "expected a data asset path inside the asset folder"}, error);
        return nullptr;
    }
    if (!ReadFile(file, text, e)) {
        Report(e, error);
        return nullptr;
    }
    return LoadDataFromText(text, path, expected, error, type);
}

}  // namespace

void* LoadData(const std::string& path, const TypeInfo& type, AssetError* error) {
    return LoadDataImpl(path, &type, nullptr, error);
}

void* LoadDataAnyType(const std::string& path, const TypeInfo** type, AssetError* error) {
    return LoadDataImpl(path, nullptr, type, error);
}

// Lists by declared type without loading the values. With folder "Levels", the file "World/Level
// 1.asset.json" gives the stem "World/Level 1" and the path "Levels/World/Level 1". A file whose
// type cannot be determined is left out without an error.
std::vector<std::string> ListData(const std::string& folder, const std::string& typeName) {
    std::vector<std::string> out;
    const std::string base = folder.empty() ? S().root : S().root + "/" + folder;
    for (const std::string& rel : Files::ListFiles(base)) {
        if (!EndsWith(rel, kDataExt)) continue;
        const std::string stem = rel.substr(0, rel.size() - kDataExt.size());
        const std::string path = folder.empty() ? stem : folder + "/" + stem;
        const std::string* actual = DeclaredType(path, base + "/" + rel);
        if (actual && *actual == typeName) out.push_back(path);
    }
    return out;
}

bool CheckAll(AssetError* error, int* checked) {
    RegisterAssetTypes(TypeRegistry::Instance());
    int count = 0;
    if (checked) *checked = 0;
    AssetError e;
    // Settings come first, so the assets are checked with the project's own settings current. The
    // file counts as one when it exists, and the loop skips it.
    if (!LoadSettings(e, false)) return Report(e, error);
    if (Files::Exists(S().root + "/" + kSettingsFile)) ++count;
    const std::vector<std::string> files = Files::ListFiles(S().root);
    for (const std::string& rel : files) {
        const std::string file = S().root + "/" + rel;
        if (rel == kSettingsFile) continue;
        bool ok = true;
        if (EndsWith(rel, kTemplateExt)) {
            ok = LoadTemplate(rel.substr(0, rel.size() - kTemplateExt.size()), &e) != nullptr;
        } else if (EndsWith(rel, kDataExt)) {
            ok = LoadDataAnyType(rel.substr(0, rel.size() - kDataExt.size()), nullptr, &e) != nullptr;
        } else if (EndsWith(rel, kSceneExt)) {
            // With start 0, rfind tests for a prefix. SceneFile adds the scenes folder itself, so
            // a scene file anywhere else could not be loaded by name.
            if (rel.rfind("scenes/", 0) != 0) {
                e = {file, "", "expected scene files in the scenes folder"};
                ok = false;
            } else {
                // A fresh scene for each file keeps their objects apart, and wake is false so the
                // creation steps do not run during a check.
                Scene scratch("check-assets");
                // The prefix "scenes/" has 7 characters and the ending 11, so
                // "scenes/Main.scene.json" with its 22 leaves 4: "Main".
                ok = BuildScene(scratch, rel.substr(7, rel.size() - 7 - kSceneExt.size()), &e, false);
            }
        } else if (EndsWith(rel, ".json") && rel.rfind("settings/", 0) != 0) {
            e = {file, "",
                 "expected an asset file name ending in .scene.json, .template.json or .asset.json"};
            ok = false;
        } else {
            continue;
        }
        if (!ok) return Report(e, error);
        ++count;
        // Updated after each file, so when a later one fails the caller still learns how many
        // loaded before it.
        if (checked) *checked = count;
    }
    if (checked) *checked = count;
    return true;
}

// Writes the loaded asset out again and compares that with the text on disk. Templates and data
// assets come from the cache when they are there, so the comparison is with the cached object.
bool CheckCanonical(const std::string& rel, AssetError* error) {
    const std::string file = S().root + "/" + rel;
    std::string text, written;
    AssetError e;
    if (!ReadFile(file, text, e)) return Report(e, error);
    // This writes the settings now in force and does not parse the file, so the project's settings
    // must have been loaded before, by SetRoot or CheckAll.
    if (rel == kSettingsFile) {
        written = detail::WriteRecordText(*TypeRegistry::Instance().Find<ProjectSettings>(),
                                          &ProjectSettings::Current());
    } else if (EndsWith(rel, kTemplateExt)) {
        const Template* t = LoadTemplate(rel.substr(0, rel.size() - kTemplateExt.size()), &e);
        if (!t) return Report(e, error);
        written = AssetWriter::WriteTemplate(*t);
    } else if (EndsWith(rel, kDataExt)) {
        const TypeInfo* type = nullptr;
        const void* data = LoadDataAnyType(rel.substr(0, rel.size() - kDataExt.size()), &type, &e);
        if (!data) return Report(e, error);
        written = AssetWriter::WriteData(data, *type);
    } else if (EndsWith(rel, kSceneExt) && rel.rfind("scenes/", 0) == 0) {
        Scene scratch("check-assets");
        if (!BuildScene(scratch, rel.substr(7, rel.size() - 7 - kSceneExt.size()), &e, false))
            return Report(e, error);
        written = AssetWriter::WriteScene(scratch);
    } else {
        return Report({file, "", "expected an asset file"}, error);
    }
    // An empty result means equal content; otherwise it names the place where the two differ.
    if (const std::string where = detail::ContentDifference(text, written); !where.empty())
        return Report(
            {file, "",
             "expected the canonical form (see AssetWriter.h); written back it differs at " + where},
            error);
    return true;
}

bool CheckAllCanonical(AssetError* error, int* checked) {
    int count = 0;
    for (const std::string& rel : Files::ListFiles(S().root)) {
        // Files with other names are skipped here, as CheckCanonical would reject them.
        const bool asset = rel == kSettingsFile || EndsWith(rel, kTemplateExt) || EndsWith(rel, kDataExt) ||
                           EndsWith(rel, kSceneExt);
        if (!asset) continue;
        if (!CheckCanonical(rel, error)) return false;
        if (checked) *checked = ++count;
    }
    if (checked) *checked = count;
    return true;
}

// Writes to the file that the template's own path names. The caches stay as they are, including a
// different template cached under that path.
bool SaveTemplate(const Template& tmpl, AssetError* error) {
    const std::string file = TemplateFile(tmpl.Path());
    std::string why;
    if (!Files::WriteAtomic(file, AssetWriter::WriteTemplate(tmpl), &why))
        return Report({file, "", "expected a writable file (" + why + ")"}, error);
    return true;
}

// Writes data under path without putting it in the cache: a value already cached there stays and
// is what LoadData goes on returning. The caller must pass the type that data really has, since
// the pointer carries none.
bool SaveData(const std::string& path, const void* data, const TypeInfo& type, AssetError* error) {
    const std::string file = DataFile(path);
    std::string why;
    S().declaredTypes.erase(path);  // read again from what is written
    if (!Files::WriteAtomic(file, AssetWriter::WriteData(data, type), &why))
        return Report({file, "", "expected a writable file (" + why + ")"}, error);
    return true;
}

}  // namespace AssetDatabase
}  // namespace ks
