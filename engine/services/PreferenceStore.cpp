#include "engine/services/PreferenceStore.h"

#include <memory>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"

namespace ks {
namespace {

using json::Json;

PreferenceStore::WriteListener& Listener() {
    static PreferenceStore::WriteListener listener;
    return listener;
}

// A value for a message: short scalars as written ("x", 2.5, 30000000000), anything else by its kind.
std::string Shown(const Json& value) {
    if (value.is_primitive()) {
        std::string text = value.dump();
        if (text.size() <= 40) return text;
    }
    return json::KindName(value);
}

using IntMap = std::map<std::string, int, std::less<>>;
using FloatMap = std::map<std::string, float, std::less<>>;

// What a prefs.json text holds: every good key, and what was wrong with the rest.
struct Parsed {
    IntMap ints;
    FloatMap floats;
    std::string unusable;              // why nothing at all can be read from the text, or ""
    std::vector<std::string> dropped;  // "ints.LevelIndex: expected an integer, got a string"
};

Parsed Parse(const std::string& text) {
    Parsed out;
    Json root;
    std::vector<std::string> repeated;
    if (!json::ParseKeepingFirst(text, root, out.unusable, repeated)) return out;
    // A key written twice (by hand) keeps its first value, like a key under both sections.
    for (const std::string& path : repeated) out.dropped.push_back(path + ": expected each key once");
    if (!root.is_object()) {
        out.unusable = "expected an object {\"ints\": {...}, \"floats\": {...}}";
        return out;
    }
    for (const auto& [section, values] : root.items()) {
        if (section != "ints" && section != "floats") {
            out.dropped.push_back(section + ": expected only \"ints\" and \"floats\"");
            continue;
        }
        if (!values.is_object()) {
            out.dropped.push_back(section + ": expected an object of keys and values, got " + Shown(values));
            continue;
        }
        const bool isInts = section == "ints";
        for (const auto& [name, v] : values.items()) {
            const std::string where = section + "." + name;
            // A key holds one kind; the first one in the file wins.
            if (out.ints.count(name) || out.floats.count(name)) {
                out.dropped.push_back(where + ": expected " + json::Quote(name) +
                                      " under \"ints\" or \"floats\", not both");
                continue;
            }
            int i = 0;
            float f = 0.f;
            if (isInts && json::ToInt(v, i))
                out.ints[name] = i;
            else if (!isInts && json::ToFloat(v, f))
                out.floats[name] = f;
            else
                out.dropped.push_back(where + ": expected " + (isInts ? "an integer" : "a number") +
                                      ", got " + Shown(v));
        }
    }
    return out;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/prefs.json") {
    Read();
}

PreferenceStore& PreferenceStore::Current() {
    static std::unique_ptr<PreferenceStore> store;
    const std::string& folder = DataFolder::Path();
    if (!store || store->Folder() != folder) store = std::make_unique<PreferenceStore>(folder);
    return *store;
}

void PreferenceStore::Read() {
    // A run killed mid-save leaves its temporary; the store is opened once the folder is ours.
    if (const int stale = Files::RemoveStaleTemporaries(path_))
        Log::Info("Removed " + std::to_string(stale) + " temporary file" + (stale == 1 ? "" : "s") + " of " +
                  path_ + " that an interrupted run left");
    if (Files::Absent(path_)) return;
    std::string text;
    std::string why;
    if (!Files::ReadText(path_, text, &why)) {
        Keep(path_ + " could not be read (" + why + "); it is kept as it is and the defaults apply");
        return;
    }
    Parsed parsed = Parse(text);
    if (!parsed.unusable.empty()) {
        MoveAside(parsed.unusable);
        return;
    }
    ints_ = std::move(parsed.ints);
    floats_ = std::move(parsed.floats);
    if (parsed.dropped.empty()) return;

    // One bad value costs only its own key: the rest is kept, a copy of the file as the person left it
    // goes aside, and the file is rewritten with the good keys.
    const std::string aside = Files::UnusedPath(path_ + ".corrupt");
    if (!Files::WriteAtomic(aside, text, &why)) {
        for (const std::string& problem : parsed.dropped)
            Log::Warning(path_ + ": " + problem + "; using the default for it");
        Keep(path_ + " could not be copied aside (" + why + "); it is kept as it is");
        return;
    }
    for (const std::string& problem : parsed.dropped)
        Log::Warning(path_ + ": " + problem + "; dropped it and kept the other keys (the file as it was is " +
                     aside + ")");
    Save();
}

void PreferenceStore::Keep(const std::string& warning) {
    kept_ = true;
    Log::Warning(warning + "; the preferences are not saved to it in this run");
}

void PreferenceStore::MoveAside(const std::string& why) {
    // Never overwrite an earlier corrupt copy: the person who edited it may still want it.
    const std::string aside = Files::UnusedPath(path_ + ".corrupt");
    if (Files::Move(path_, aside))
        Log::Warning(path_ + " is unreadable (" + why + "); moved it to " + aside +
                     " and using the defaults");
    else
        Keep(path_ + " is unreadable (" + why + ") and could not be moved to " + aside +
             "; it is kept as it is and the defaults apply");
}

void PreferenceStore::Save() {
    if (kept_) {
        if (!skipLogged_)
            Log::Warning("Not saving the preferences: " + path_ + " could not be read and is kept as it is");
        skipLogged_ = true;
        return;
    }
    // The maps hold each key once, in order, so the entries are appended without the object's lookup
    // (linear per key, which made a save of 100,000 keys take seconds).
    Json ints = Json::object(), floats = Json::object();
    auto& intEntries = ints.get_ref<Json::object_t&>();
    intEntries.reserve(ints_.size());
    for (const auto& [key, value] : ints_) intEntries.emplace_back(key, value);
    auto& floatEntries = floats.get_ref<Json::object_t&>();
    floatEntries.reserve(floats_.size());
    for (const auto& [key, value] : floats_) floatEntries.emplace_back(key, json::FloatValue(value));
    Json root = Json::object();
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    std::string why;
    if (!Files::CreateFolders(folder_) || !Files::WriteAtomic(path_, json::Print(root), &why))
        Log::Error("Cannot save the preferences to " + path_ + (why.empty() ? "" : ": " + why));
}

void PreferenceStore::Notify(const PrefWrite& write) {
    if (Listener()) Listener()(write);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (auto it = floats_.find(key); it != floats_.end()) floats_.erase(it);
    ints_.insert_or_assign(std::string(key), value);
    Save();
    Notify({key, PrefWrite::Kind::Int, value, 0.f});
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (auto it = ints_.find(key); it != ints_.end()) ints_.erase(it);
    floats_.insert_or_assign(std::string(key), value);
    Save();
    Notify({key, PrefWrite::Kind::Float, 0, value});
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!HasKey(key)) return;
    if (auto it = ints_.find(key); it != ints_.end()) ints_.erase(it);
    if (auto it = floats_.find(key); it != floats_.end()) floats_.erase(it);
    Save();
    Notify({key, PrefWrite::Kind::Deleted});
}

void PreferenceStore::DeleteAll() {
    ints_.clear();
    floats_.clear();
    Save();
}

void PreferenceStore::SetWriteListener(WriteListener listener) {
    Listener() = std::move(listener);
}

}  // namespace ks
