// Fuzzes the asset loaders: scenes, templates (then instantiated), data assets and plain records.
// The first byte picks the loader, the rest is the file's text. Beyond "never crashes", whatever loads
// must write back to text that loads again.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/RecordJson.h"
#include "engine/log/Log.h"

namespace ks::fuzz {

enum class Side { Left = 0, Right = 1 };

// Used alone and in vectors by the types below, so an enum, a reference and a number list are also
// read at a nested level.
struct Item {
    int count = 0;
    Side side = Side::Left;
    Ref<Transform> spot;
    std::vector<float> weights;
};

// Serves two loaders: FuzzData reads it as a registered data asset, FuzzRecord as a plain record.
struct Data {
    std::string title;
    AssetRef<Template> prefab;
    std::vector<Item> items;
};

// A minimal component that gives Ref<Tag> something to point at.
class Tag : public Component {
public:
    int id = 0;
};

// Gathers many kinds of field in one component, so that scene and template text can reach their
// readers and writers. A new kind needs both a member here and a Field entry in Register, or the
// fuzzer cannot reach it.
class Everything : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.f;
    std::string label;
    Side side = Side::Left;
    Vector2 size;
    Vector2Int cell;
    Vector3 offset;
    Color tint;
    Quaternion turn;
    LayerMask mask;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Tag> tag;
    AssetRef<Template> prefab;
    AssetRef<Data> data;
    Item item;
    std::vector<Item> items;
    std::vector<Ref<Transform>> points;
    // std::vector<bool> packs its elements and yields proxies instead of bool references, so it is
    // a case of its own next to the other vectors.
    std::vector<bool> bits;
    std::vector<std::vector<int>> grid;
};

// Must run before any input is parsed, as the fuzzed text and the files of MakeAssets name these
// types.
void Register() {
    TypeRegistry& r = TypeRegistry::Instance();
    RegisterAssetTypes(r);
    r.Enum<Side>("Side", {{"Left", 0}, {"Right", 1}});
    r.Record<Item>("Item")
        .Field("count", &Item::count)
        .Field("side", &Item::side)
        .Field("spot", &Item::spot)
        .Field("weights", &Item::weights);
    r.DataAsset<Data>("Data")
        .Field("title", &Data::title)
        .Field("prefab", &Data::prefab)
        .Field("items", &Data::items);
    r.Component<Tag>("Tag").Field("id", &Tag::id);
    r.Component<Everything>("Everything")
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("speed", &Everything::speed)
        .Field("label", &Everything::label)
        .Field("side", &Everything::side)
        .Field("size", &Everything::size)
        .Field("cell", &Everything::cell)
        .Field("offset", &Everything::offset)
        .Field("tint", &Everything::tint)
        .Field("turn", &Everything::turn)
        .Field("mask", &Everything::mask)
        .Field("target", &Everything::target)
        .Field("anchor", &Everything::anchor)
        .Field("tag", &Everything::tag)
        .Field("prefab", &Everything::prefab)
        .Field("data", &Everything::data)
        .Field("item", &Everything::item)
        .Field("items", &Everything::items)
        .Field("points", &Everything::points)
        .Field("bits", &Everything::bits)
        .Field("grid", &Everything::grid);
}

// A small asset folder so that references and nested templates can resolve.
void MakeAssets() {
    // mkdtemp writes the final name into this array, so it has to be writable and not a pointer to
    // a literal.
    char pattern[] = "/tmp/ks-fuzz-XXXXXX";
    const std::string root = mkdtemp(pattern);
    auto write = [&](const std::string& rel, const char* text) {
        // An ofstream does not create missing folders, so they are made first.
        std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel) << text;
    };
    // Unit refers to its own child Hand, so an input that nests it also brings in a reference
    // inside the template.
    write(
        "templates/Unit.template.json",
        R"({"name": "Unit", "components": [{"type": "Everything", "anchor": {"ref": "Hand"}}], "children": [{"name": "Hand", "components": [{"type": "Tag"}]}]})");
    write("data/One.asset.json", R"({"type": "Data", "fields": {"title": "one"}})");
    AssetDatabase::SetRoot(root, nullptr);
}

// Traps in every build, unlike assert, which NDEBUG removes.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Text that is refused is a normal result and ends the run; only a scene that loaded has to
// survive being written. The second build uses a fresh scene, so nothing of the first can help it.
// Loading again is all that is required: the two scenes are not compared.
void FuzzScene(std::string_view text) {
    Scene scene("Fuzz");
    AssetError error;
    if (!AssetDatabase::BuildSceneFromText(scene, text, "fuzz.scene.json", &error)) return;
    const std::string written = AssetWriter::WriteScene(scene);
    Scene again("Again");
    Require(AssetDatabase::BuildSceneFromText(again, written, "again.scene.json", &error, false));
}

void FuzzTemplate(std::string_view text) {
    AssetError error;
    Template* t = AssetDatabase::LoadTemplateFromText(text, "fuzz/Input", &error);
    if (!t) return;
    Scene scene("Fuzz");
    // Instantiating and writing the copy only exercises that code, and the text is dropped. The
    // round trip is checked on the template itself.
    GameObject& copy = InstantiateIn(scene, *t);
    (void)AssetWriter::WriteHierarchy(copy);
    const std::string written = AssetWriter::WriteTemplate(*t);
    Require(AssetDatabase::LoadTemplateFromText(written, "fuzz/Again", &error) != nullptr);
}

void FuzzData(std::string_view text) {
    AssetError error;
    const TypeInfo* type = nullptr;
    // No type is passed in; the loader reports the one it found. WriteData needs it because data
    // is untyped, and the second load is given the same type.
    void* data = AssetDatabase::LoadDataFromText(text, "fuzz/Input", nullptr, &error, &type);
    if (!data) return;
    const std::string written = AssetWriter::WriteData(data, *type);
    Require(AssetDatabase::LoadDataFromText(written, "fuzz/Again", type, &error) != nullptr);
}

// Reads straight into a typed Data on the stack, without going through AssetDatabase.
void FuzzRecord(std::string_view text) {
    Data data;
    std::string error;
    if (!RecordJson::Read(text, data, &error)) return;
    Data again;
    Require(RecordJson::Read(RecordJson::Write(data), again, &error));
}

}  // namespace ks::fuzz

// libFuzzer calls this once before the first input; the registered types and the asset folder then
// serve every run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ks::Log::SetStandardErrorEnabled(false);
    ks::fuzz::Register();
    ks::fuzz::MakeAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no byte to pick a loader, and size - 1 would wrap around to a huge
    // length.
    if (size == 0) return 0;
    // A view into the fuzzer's buffer: it has no terminating zero and is valid only during this
    // call.
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The remainder lets any byte pick a loader. The digits '0' to '3' (48 to 51) give 0 to 3, so
    // a seed file can start with a readable choice: '2' is 50, 50 % 4 = 2, a data asset.
    switch (data[0] % 4) {
        case 0:
            ks::fuzz::FuzzScene(text);
            break;
        case 1:
            ks::fuzz::FuzzTemplate(text);
            break;
        case 2:
            ks::fuzz::FuzzData(text);
            break;
        default:
            ks::fuzz::FuzzRecord(text);
            break;
    }
    return 0;
}
