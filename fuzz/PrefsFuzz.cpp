// Fuzzes the preferences reader with the text of prefs.json. Properties: what a store read, a second store
// reads back equal (also after a write); a file that needed repair or could not be read at all is kept
// whole in a .corrupt copy, and one that needed nothing is left as it was; no temporary stays behind.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/services/PreferenceStore.h"
#include "fuzz/FuzzFolder.h"

namespace ks::fuzz {
namespace {

const FuzzFolder& Folder() {
    static const FuzzFolder folder;
    return folder;
}

// Every key the text names under "ints" or "floats" (and one it does not), to compare stores by.
std::vector<std::string> KeysIn(std::string_view text) {
    std::vector<std::string> keys = {"FuzzKey"};
    json::Json root;
    std::string error;
    std::vector<std::string> repeated;
    if (!json::ParseKeepingFirst(text, root, error, repeated) || !root.is_object()) return keys;
    for (const char* section : {"ints", "floats"}) {
        auto it = root.find(section);
        if (it == root.end() || !it->is_object()) continue;
        for (const auto& entry : it->items()) keys.push_back(entry.key());
    }
    return keys;
}

bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool Same(const PreferenceStore& a, const PreferenceStore& b, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (a.HasKey(key) != b.HasKey(key)) return false;
        if (a.GetInt(key, -7) != b.GetInt(key, -7)) return false;
        if (!SameFloat(a.GetFloat(key, -7.f), b.GetFloat(key, -7.f))) return false;
    }
    return true;
}

void FuzzPrefs(std::string_view text) {
    const FuzzFolder& folder = Folder();
    folder.Clear();
    folder.Write("prefs.json", text);
    const std::vector<std::string> keys = KeysIn(text);

    PreferenceStore first(folder.Path());
    Require(folder.NoTemporaries());
    if (folder.Has("prefs.json.corrupt"))
        Require(folder.Read("prefs.json.corrupt") == text);  // set aside whole, nothing lost
    else
        Require(folder.Read("prefs.json") == text);  // nothing to repair, nothing written
    const std::vector<std::string> names = folder.Names();

    PreferenceStore second(folder.Path());
    Require(Same(first, second, keys));
    Require(folder.Names() == names);  // a file this store wrote needs no repair

    first.SetInt("FuzzKey", 5);
    first.SetFloat("FuzzFloat", 0.25f);
    PreferenceStore third(folder.Path());
    Require(third.GetInt("FuzzKey") == 5 && third.GetFloat("FuzzFloat") == 0.25f);
    Require(Same(first, third, keys));
    Require(folder.NoTemporaries());
}

}  // namespace
}  // namespace ks::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ks::Log::SetStandardErrorEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ks::fuzz::FuzzPrefs(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
