/*
 * Gives asset tests a small set of types to load and an isolated folder to load them from.
 * RegisterTestTypes ties the names used in JSON to the C++ members, and AssetTest calls it before
 * pointing the database at its TempFolder. A test then writes files by relative path and loads
 * them through AssetDatabase. The registry and the database are reached through static calls and
 * so are shared between tests, which is why the fixture clears the cache after each one. A derived
 * fixture that overrides SetUp must call AssetTest::SetUp before it writes or loads anything.
 */
#pragma once
// Test-only component, record and data-asset types covering every field kind, a temporary asset folder,
// and a fixture that points the asset database at it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace ks::test {

// The values are repeated by hand in RegisterTestTypes, so a new enumerator has to be added there
// as well.
enum class Faction { Blue = 0, Red = 1 };

// Used both by value and in lists, which gives error paths such as loots[1].count. The spot
// reference is usable in a component but has to be null inside a data asset, which has no objects.
struct Loot {
    int count = 0;
    float weight = 1.f;
    Faction faction = Faction::Blue;
    Ref<Transform> spot;
    std::vector<int> numbers;
};

struct LevelData {
    std::string title;
    int number = 0;
    AssetRef<Template> prefab;
    std::vector<Loot> loot;
};

struct PaletteData {
    Color main = Color::White();
};

// Not a Component itself, so a Ref to it has to be resolved through a component that implements
// it, such as Marker.
class IProbe {
public:
    virtual ~IProbe() = default;
    virtual int Value() const = 0;
};

class Marker : public Component, public IProbe {
public:
    int id = 0;
    int Value() const override { return id; }
};

// Several defaults are not zero, such as speed 1.5, so a field the file left out can be told from
// one set to zero.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.5f;
    std::string label;
    Faction faction = Faction::Blue;
    Vector2 size;
    Vector2Int cell;
    Vector3 offset;
    Color tint = Color::White();
    Quaternion turn;
    LayerMask mask = Layers::kEverything;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Marker> marker;
    Ref<IProbe> probe;
    AssetRef<Template> prefab;
    AssetRef<LevelData> level;
    Loot loot;
    std::vector<Loot> loots;
    std::vector<Ref<Transform>> points;
    std::vector<bool> bits;
    std::vector<std::string> names;

    // What Awake saw: references must be resolved before any Awake runs.
    bool awakeSawAnchor = false;
    // Counters, not flags, so a test can tell waking once from waking twice, or show that a
    // dormant copy never woke.
    int awakeCount = 0;
    int enableCount = 0;
    void Awake() override {
        awakeSawAnchor = static_cast<bool>(anchor);
        ++awakeCount;
    }
    void OnEnable() override { ++enableCount; }
};

// The pure virtual Hit means no Unit can be created, which is why it is registered as abstract and
// a file naming it as a component type is refused.
class Unit : public Component {
public:
    int health = 100;
    virtual void Hit() = 0;
};

class Soldier : public Unit {
public:
    Faction faction = Faction::Blue;
    Ref<Transform> cover;
    void Hit() override { --health; }
};

// Runs before each test on the one shared registry, so repeating a registration has to be
// harmless. The strings are the names JSON uses and that error messages quote; renaming one breaks
// test files and expectations alike.
inline void RegisterTestTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    RegisterAssetTypes(r);
    r.Enum<Faction>("Faction", {{"Blue", 0}, {"Red", 1}});
    r.Record<Loot>("Loot")
        .Field("count", &Loot::count)
        .Field("weight", &Loot::weight)
        .Field("faction", &Loot::faction)
        .Field("spot", &Loot::spot)
        .Field("numbers", &Loot::numbers);
    r.DataAsset<LevelData>("LevelData")
        .Field("title", &LevelData::title)
        .Field("number", &LevelData::number)
        .Field("prefab", &LevelData::prefab)
        .Field("loot", &LevelData::loot);
    r.DataAsset<PaletteData>("PaletteData").Field("main", &PaletteData::main);
    r.Component<Marker>("Marker").Field("id", &Marker::id);
    r.Component<Probe>("Probe")
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("faction", &Probe::faction)
        .Field("size", &Probe::size)
        .Field("cell", &Probe::cell)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("turn", &Probe::turn)
        .Field("mask", &Probe::mask)
        .Field("target", &Probe::target)
        .Field("anchor", &Probe::anchor)
        .Field("marker", &Probe::marker)
        .Field("probe", &Probe::probe)
        .Field("prefab", &Probe::prefab)
        .Field("level", &Probe::level)
        .Field("loot", &Probe::loot)
        .Field("loots", &Probe::loots)
        .Field("points", &Probe::points)
        .Field("bits", &Probe::bits)
        .Field("names", &Probe::names);
    // Registered ahead of Soldier, which names it as its base.
    r.AbstractComponent<Unit>("Unit").Field("health", &Unit::health);
    r.Component<Soldier>("Soldier")
        .Base<Unit>()
        .Field("faction", &Soldier::faction)
        .Field("cover", &Soldier::cover);
}

// A fresh folder under /tmp, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/ks-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would share the path, and the first one destroyed would delete the folder under the
    // other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& rel) const { return path_ + "/" + rel; }
    // Creates parent folders as needed and replaces an existing file. The stream is a temporary
    // that closes at the end of its statement, so the text can be read back as soon as this
    // returns.
    void Write(const std::string& rel, const std::string& text) const {
        const std::filesystem::path file(File(rel));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string Read(const std::string& rel) const {
        std::ifstream in(File(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

// Registers the test types and points the asset database at a temporary folder.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // A fatal failure here makes the test framework skip the test body, so nothing runs
        // against a wrong root.
        ASSERT_TRUE(AssetDatabase::SetRoot(assets.Path()));
    }
    // Runs before any member is destroyed, so the cache is emptied while the folder and a derived
    // fixture's engine still exist.
    void TearDown() override { AssetDatabase::ClearCache(); }

    TempFolder assets;
};

}  // namespace ks::test
