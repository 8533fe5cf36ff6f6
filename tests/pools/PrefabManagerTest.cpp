// The template registry: first entry wins, the gun type comes from the mergeable table, every call makes
// a new instance under its parent, and missing keys are errors naming the key.
#include <functional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "pools/PrefabManager.h"
#include "tests/pools/GameSceneTest.h"

namespace ks::test {
namespace {

// Each key under test appears twice, first with template A and then with B, so an instance's name
// shows which entry was used. The rest serves the error cases: V3 and M4 appear only in a second
// entry of their group or gun type, Boss has no template, and Level3 names one that does not load.
constexpr const char* kRegistry = R"({"type": "PrefabManager", "fields": {
  "enemyGroups": [
    {"type": "BikerGang", "enemyPrefabs": [
      {"enemyType": "V2", "enemyPrefab": {"asset": "templates/test/A"}},
      {"enemyType": "V2", "enemyPrefab": {"asset": "templates/test/B"}}]},
    {"type": "BikerGang", "enemyPrefabs": [{"enemyType": "V3", "enemyPrefab": {"asset": "templates/test/B"}}]},
    {"type": "Cartel", "enemyPrefabs": [{"enemyType": "Boss"}]}
  ],
  "gunPrefabs": [
    {"gunType": "Riffle", "gunModels": [
      {"gunModelType": "AK47", "gunPrefab": {"asset": "templates/test/A"}},
      {"gunModelType": "AK47", "gunPrefab": {"asset": "templates/test/B"}}]},
    {"gunType": "Riffle", "gunModels": [{"gunModelType": "M4", "gunPrefab": {"asset": "templates/test/B"}}]}
  ],
  "outfitModels": [
    {"type": "Level2", "modelPrefab": {"asset": "templates/test/A"}},
    {"type": "Level2", "modelPrefab": {"asset": "templates/test/B"}},
    {"type": "Level3", "modelPrefab": {"asset": "templates/test/Broken"}}
  ],
  "mergableGunModels": [
    {"gunModelType": "SMG", "gunType": "Shotgun", "gunPrefab": {"asset": "templates/test/A"}},
    {"gunModelType": "SMG", "gunType": "SMG", "gunPrefab": {"asset": "templates/test/B"}}
  ]
}})";

// The registry is loaded as an asset and is not part of the booted scene; the scene only supplies
// a parent for the instances.
class PrefabTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        assets.Write("templates/test/A.template.json", R"({"name": "A", "position": [0, 1, 0]})");
        assets.Write("templates/test/B.template.json", R"({"name": "B"})");
        // A template file that exists but does not load.
        assets.Write("templates/test/Broken.template.json", R"({"name": 5})");
        // The registry file has to be written before the Load call below, which finds it by its
        // path without the ".asset.json" ending.
        assets.Write("managers/TestPrefabs.asset.json", kRegistry);
        // The anchor is off the origin, so an instance's local and world positions differ.
        Boot(R"([{"name": "Anchor", "position": [3, 0, 0]}])");
        AssetError error;
        registry = AssetDatabase::Load<PrefabManager>("managers/TestPrefabs", &error);
        ASSERT_NE(registry, nullptr) << error.Message();
    }

    const PrefabManager* registry = nullptr;
};

using Lookup = std::function<GameObject*(const PrefabManager&, Transform*)>;

TEST_F(PrefabTest, TheFirstEntryOfAKeyIsUsedAndEachCallMakesANewInstance) {
    struct Case {
        const char* name;
        Lookup lookup;
    };
    const Case cases[] = {
        {"enemy",
         [](const PrefabManager& r, Transform* p) {
             return r.GetEnemy(EnemySpawnGroupType::BikerGang, EnemySpawnType::V2, p);
         }},
        {"gun", [](const PrefabManager& r,
                   Transform* p) { return r.GetGun(GunType::Riffle, GunModelType::AK47, p); }},
        {"outfit",
         [](const PrefabManager& r, Transform* p) { return r.GetOutfitModel(OutFitModelType::Level2, p); }},
        {"mergeable gun",
         [](const PrefabManager& r, Transform* p) {
             // Needed only as the output argument; the value written to it is checked in the next
             // test.
             GunType type = GunType::Pistol;
             return r.GetMergableGunModel(GunModelType::SMG, type, p);
         }},
    };
    Transform& anchor = Named("Anchor").transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls use the same key and parent, so a registry that cached its instance would
        // return the same pointer twice.
        GameObject* first = c.lookup(*registry, &anchor);
        GameObject* second = c.lookup(*registry, &anchor);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first, second);
        for (GameObject* instance : {first, second}) {
            // B here would mean that the later duplicate entry had won.
            EXPECT_EQ(instance->Name(), "A(Clone)");
            EXPECT_EQ(instance->transform().Parent(), &anchor);
            // The pose is kept relative to the parent: below the anchor at (3, 0, 0) the instance
            // stands at (3, 1, 0) in the world.
            EXPECT_EQ(instance->transform().LocalPosition(), Vector3(0, 1, 0));  // the template's own pose
        }
    }
    // Duplicate keys are accepted silently; finding the first one is not reported as an error.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(PrefabTest, TheMergeableGunTypeComesFromItsEntry) {
    // Starts as a value that neither SMG entry holds. Shotgun afterwards can only come from the
    // first entry, as the second would give SMG and an untouched argument would stay Pistol.
    GunType type = GunType::Pistol;
    ASSERT_NE(registry->GetMergableGunModel(GunModelType::SMG, type, nullptr), nullptr);
    EXPECT_EQ(type, GunType::Shotgun);
}

TEST_F(PrefabTest, MissingKeysAreErrorsNamingTheKey) {
    struct Case {
        const char* name;
        Lookup lookup;
        const char* errorText;
    };
    const Case cases[] = {
        {"no group",
         [](const PrefabManager& r, Transform*) {
             return r.GetEnemy(EnemySpawnGroupType::Cartel, EnemySpawnType::V1, nullptr);
         },
         "enemy Cartel V1"},
        // The first BikerGang group has no V3, and a later group of the same faction is not searched.
        {"type only in a later group",
         [](const PrefabManager& r, Transform*) {
             return r.GetEnemy(EnemySpawnGroupType::BikerGang, EnemySpawnType::V3, nullptr);
         },
         "enemy BikerGang V3"},
        {"template not set",
         [](const PrefabManager& r, Transform*) {
             // The key exists but its entry has no enemyPrefab, so the message says "is not set"
             // and can be told from that of a key that was not found.
             return r.GetEnemy(EnemySpawnGroupType::Cartel, EnemySpawnType::Boss, nullptr);
         },
         "enemy Cartel Boss is not set"},
        {"no gun type",
         [](const PrefabManager& r, Transform*) {
             return r.GetGun(GunType::Pistol, GunModelType::Pistol1, nullptr);
         },
         "gun Pistol Pistol1"},
        {"model only in a later gun entry",
         [](const PrefabManager& r, Transform*) {
             // The search stops at the first Riffle entry, which lists only AK47, so the M4 in the
             // second entry cannot be reached. All models of a gun type therefore belong in one
             // entry.
             return r.GetGun(GunType::Riffle, GunModelType::M4, nullptr);
         },
         "gun Riffle M4"},
        {"no outfit",
         [](const PrefabManager& r, Transform*) {
             return r.GetOutfitModel(OutFitModelType::Level7, nullptr);
         },
         "outfit model Level7"},
        {"outfit template missing",
         [](const PrefabManager& r, Transform*) {
             // Here the entry is found and its template fails to load, so the check looks for the
             // template's path and not for the key.
             return r.GetOutfitModel(OutFitModelType::Level3, nullptr);
         },
         "\"templates/test/Broken\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message left by an earlier case could make a silent failure pass.
        log.Clear();
        EXPECT_EQ(c.lookup(*registry, nullptr), nullptr);
        EXPECT_TRUE(LoggedError(c.errorText));
    }

    // Starts as SMG so that the overwrite shows. A failed lookup still writes the gun type, so a
    // caller must test the returned pointer and not expect its old value to survive.
    GunType type = GunType::SMG;
    log.Clear();
    EXPECT_EQ(registry->GetMergableGunModel(GunModelType::Bat, type, nullptr), nullptr);
    EXPECT_EQ(type, GunType::Pistol);  // the gun type of the empty record
    EXPECT_TRUE(LoggedError("mergeable gun model Bat"));
}

}  // namespace
}  // namespace ks::test
