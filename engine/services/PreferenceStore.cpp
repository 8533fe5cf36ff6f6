#include "engine/services/PreferenceStore.h"

#include <memory>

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

// Why text is not a valid prefs.json, or "" when it is; fills ints and floats.
std::string Parse(const std::string& text, std::map<std::string, int, std::less<>>& ints,
                  std::map<std::string, float, std::less<>>& floats) {
    Json root;
    std::string syntax;
    if (!json::Parse(text, root, syntax)) return syntax;
    if (!root.is_object()) return "expected an object {\"ints\": {...}, \"floats\": {...}}";
    for (const auto& [key, value] : root.items()) {
        if (key != "ints" && key != "floats")
            return "expected only \"ints\" and \"floats\", got " + json::Quote(key);
        if (!value.is_object()) return key + ": expected an object of keys and values";
        for (const auto& [name, v] : value.items()) {
            if (key == "ints") {
                int i = 0;
                if (!json::ToInt(v, i)) return key + "." + name + ": expected an integer";
                ints[name] = i;
            } else {
                float f = 0.f;
                if (!json::ToFloat(v, f)) return key + "." + name + ": expected a number";
                floats[name] = f;
            }
        }
    }
    for (const auto& [name, v] : ints)
        if (floats.count(name))
            return "expected " + json::Quote(name) + " under \"ints\" or \"floats\", not both";
    return "";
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
    std::string text;
    if (!Files::Exists(path_) || !Files::ReadText(path_, text)) return;
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    if (std::string why = Parse(text, ints, floats); !why.empty()) {
        MoveAside(why);
        return;
    }
    ints_ = std::move(ints);
    floats_ = std::move(floats);
}

void PreferenceStore::MoveAside(const std::string& why) {
    // Never overwrite an earlier corrupt copy: the person who edited it may still want it.
    std::string aside = path_ + ".corrupt";
    for (int n = 1; Files::Exists(aside); ++n) aside = path_ + ".corrupt." + std::to_string(n);
    if (Files::Move(path_, aside))
        Log::Warning(path_ + " is unreadable (" + why + "); moved it to " + aside +
                     " and using the defaults");
    else
        Log::Error(path_ + " is unreadable (" + why + ") and could not be moved aside; using the defaults");
}

void PreferenceStore::Save() {
    Json ints = Json::object(), floats = Json::object();
    for (const auto& [key, value] : ints_) ints[key] = value;
    for (const auto& [key, value] : floats_) floats[key] = json::FloatValue(value);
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
