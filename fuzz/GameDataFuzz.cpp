// Fuzzes the game-data reader (DataJson over GameData.json) with the file's text. Properties: a record
// that was read is written and read back equal; a file that cannot be used is kept whole in a .corrupt
// copy while the default record stays; reading alone never changes a usable file; no temporary stays.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/EnumController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/services/DataFolder.h"
#include "fuzz/FuzzFolder.h"
#include "persistence/DataJson.h"
#include "persistence/GameData.h"

namespace ks::fuzz {
namespace {

const FuzzFolder& Folder() {
    static const FuzzFolder folder;
    return folder;
}

// The records as persistence/PersistenceTypes.cpp registers them (without the DataManager component, which
// would bring in the whole game).
void Register() {
    TypeRegistry& r = TypeRegistry::Instance();
    RegisterAssetTypes(r);
    r.Enum<MergableType>("MergableType", {{"Weapon", 0}, {"Outfit", 1}});
    r.Record<SlotData>("SlotData")
        .Field("emptySlot", &SlotData::emptySlot)
        .Field("slotIndex", &SlotData::slotIndex)
        .Field("dragableLevel", &SlotData::dragableLevel)
        .Field("mergableType", &SlotData::mergableType);
    r.Record<GameData>("GameData").Field("slotsData", &GameData::slotsData);
}

void FuzzGameData(std::string_view text) {
    const FuzzFolder& folder = Folder();
    folder.Clear();
    folder.Write("GameData.json", text);
    GameData fallback;
    fallback.slotsData.push_back({false, 9, 3, MergableType::Outfit});

    bool found = false;
    const GameData read = DataJson::ReadToJson(fallback, found);
    Require(folder.NoTemporaries());
    if (!found) {
        Require(read == fallback);
        Require(!folder.Has("GameData.json") && folder.Read("GameData.json.corrupt") == text);
        return;
    }
    Require(folder.Read("GameData.json") == text);
    DataJson::WriteToJson(read);
    bool again = false;
    Require(DataJson::ReadToJson(fallback, again) == read && again);
    Require(folder.NoTemporaries());
}

}  // namespace
}  // namespace ks::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ks::Log::SetStandardErrorEnabled(false);
    ks::fuzz::Register();
    ks::DataFolder::SetOverride(ks::fuzz::Folder().Path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ks::fuzz::FuzzGameData(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
