// Writing: write(load(x)) reproduces canonical files, a live scene dumps in the same format and loads
// back to the same dump, and the project's own assets are all canonical.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetWriter.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Files.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Canonical text, exactly as the writer lays it out.
constexpr const char* kSoldier = R"({
    "name": "Soldier",
    "position": [0.0, 0.0, 5.0],
    "rotation": [0.0, 90.0, 0.0],
    "components": [
        {
            "type": "Soldier",
            "health": 50,
            "cover": {"ref": "Cover"}
        }
    ],
    "children": [
        {
            "name": "Cover",
            "position": [1.0, 0.0, 0.0]
        }
    ]
}
)";

// Compared byte for byte, so key order, spacing and number form all count. Floats carry a decimal
// point and integers don't, as in size [1.5, 2.0] against cell [3, -4]. Lists of numbers, names or
// references stay on one line, while loots, a list of records, is broken up, and a record with
// nothing but defaults shrinks to {}. Bravo has no position here although its template places it
// at (0, 0, 5): an instance lists only what it changes.
constexpr const char* kSquad = R"({
    "name": "Squad",
    "active": false,
    "layer": "UI",
    "tag": "Player",
    "scale": [2.0, 2.0, 2.0],
    "components": [
        {
            "type": "Probe",
            "enabled": false,
            "flag": true,
            "count": -3,
            "speed": 0.1,
            "label": "quote \" and ü",
            "faction": "Red",
            "size": [1.5, 2.0],
            "cell": [3, -4],
            "offset": [0.25, 0.0, 1e-05],
            "tint": [1.0, 0.5, 0.0, 0.75],
            "turn": [10.0, 200.0, 30.5],
            "target": {"ref": "Alpha"},
            "anchor": {"ref": "Alpha/Cover"},
            "marker": {"ref": "Flag"},
            "probe": {"ref": "Flag"},
            "prefab": {"asset": "templates/Soldier"},
            "level": {"asset": "levels/One"},
            "loot": {
                "count": 4,
                "spot": {"ref": "Flag"}
            },
            "loots": [
                {},
                {
                    "weight": 2.5,
                    "numbers": [1, 2, 3]
                }
            ],
            "points": [{"ref": ""}, {"ref": "Bravo"}],
            "bits": [true, false, true],
            "names": ["a", "b"]
        },
        {
            "type": "Marker"
        }
    ],
    "children": [
        {
            "template": "templates/Soldier",
            "name": "Alpha",
            "position": [2.0, 0.0, 0.0],
            "override": {
                "Soldier": {
                    "health": 75
                }
            }
        },
        {
            "template": "templates/Soldier",
            "name": "Bravo",
            "override": {
                "Soldier": {
                    "faction": "Red",
                    "cover": {"ref": "Flag"}
                }
            }
        },
        {
            "name": "Flag",
            "layer": 9,
            "components": [
                {
                    "type": "Marker",
                    "id": 7
                }
            ]
        }
    ]
}
)";

class RoundTripTest : public AssetTest {
protected:
    // Squad refers to both the Soldier template and levels/One, so all three files are stored
    // before a test loads anything.
    void SetUp() override {
        AssetTest::SetUp();
        assets.Write("templates/Soldier.template.json", kSoldier);
        assets.Write("templates/Squad.template.json", kSquad);
        assets.Write("levels/One.asset.json", "{\n    \"type\": \"LevelData\",\n    \"fields\": {}\n}\n");
    }
    Engine engine;
};

TEST_F(RoundTripTest, CanonicalTemplatesWriteBackByteForByte) {
    for (const char* path : {"templates/Soldier", "templates/Squad"}) {
        SCOPED_TRACE(path);
        AssetError error;
        const Template* t = AssetDatabase::LoadTemplate(path, &error);
        ASSERT_NE(t, nullptr) << error.Message();
        // The expected text is read back from the stored file, so even a lost final newline or two
        // swapped keys fail the test.
        EXPECT_EQ(AssetWriter::WriteTemplate(*t), assets.Read(std::string(path) + ".template.json"));
    }
}

TEST_F(RoundTripTest, DataAssetsWriteOnlyWhatDiffersFromDefaults) {
    // LevelData also has a number field. It keeps its default here, so it must not show up in the
    // output, and the same holds inside the loot entry for the fields other than count and
    // faction.
    const std::string text = R"({
    "type": "LevelData",
    "fields": {
        "title": "Two",
        "prefab": {"asset": "templates/Soldier"},
        "loot": [
            {
                "count": 1,
                "faction": "Red"
            }
        ]
    }
}
)";
    assets.Write("levels/Two.asset.json", text);
    auto* level = AssetDatabase::Load<LevelData>("levels/Two");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(AssetWriter::WriteDataAsset(*level), text);
}

TEST_F(RoundTripTest, LiveSceneDumpShowsCurrentValuesAndLoadsBackToTheSameDump) {
    Scene& scene = engine.CreateEmptyScene("Main");
    AssetError error;
    // Guard and Runner start as identical instances, so the differences between them in the dump
    // come only from the changes below. Camera's reference crosses from one root to another, so
    // its path has to start at the scene.
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(scene, R"([
        {"name": "Level", "children": [{"template": "templates/Soldier", "name": "Guard"},
                                       {"template": "templates/Soldier", "name": "Runner"}]},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Probe", "target": {"ref": "Level/Guard"}}]}
    ])",
                                                  "Main.scene.json", &error))
        << error.Message();
    // Play changes: a field on an instance root, and a child added below another instance.
    scene.Find("Level/Guard")->GetComponent<Soldier>()->health = 3;
    // Health 3 against the template's 50 and position (4, 0, 0) against (0, 0, 5) are both changes
    // an instance entry can express, so Guard stays an instance. Its rotation still matches the
    // template and is left out.
    scene.Find("Level/Guard")->transform().SetLocalPosition({4, 0, 0});
    // The extra child is what makes the dump spell Runner out in full, without a template key. Its
    // pose and health then have to be listed, and its cover reference changes from the template's
    // own "Cover" to the scene path "Level/Runner/Cover".
    scene.CreateGameObject("Gun", &scene.Find("Level/Runner")->transform());
    const Template* soldier = AssetDatabase::LoadTemplate("templates/Soldier");
    // An untouched copy made at run time is still written as an instance. Only its name differs
    // from the template, so the name is the one value listed.
    Instantiate(*soldier, &scene.Find("Camera")->transform());

    const std::string dump = AssetWriter::WriteScene(scene);
    // The JSON delimiter is needed because "Soldier(Clone)" contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    EXPECT_EQ(dump, R"JSON([
    {
        "name": "Level",
        "children": [
            {
                "template": "templates/Soldier",
                "name": "Guard",
                "position": [4.0, 0.0, 0.0],
                "override": {
                    "Soldier": {
                        "health": 3
                    }
                }
            },
            {
                "name": "Runner",
                "position": [0.0, 0.0, 5.0],
                "rotation": [0.0, 90.0, 0.0],
                "components": [
                    {
                        "type": "Soldier",
                        "health": 50,
                        "cover": {"ref": "Level/Runner/Cover"}
                    }
                ],
                "children": [
                    {
                        "name": "Cover",
                        "position": [1.0, 0.0, 0.0]
                    },
                    {
                        "name": "Gun"
                    }
                ]
            }
        ]
    },
    {
        "name": "Camera",
        "tag": "MainCamera",
        "components": [
            {
                "type": "Probe",
                "target": {"ref": "Level/Guard"}
            }
        ],
        "children": [
            {
                "template": "templates/Soldier",
                "name": "Soldier(Clone)"
            }
        ]
    }
]
)JSON");
    Scene reloaded("Reloaded");
    // Loads into a second scene, so nothing from the first can help. Writing it again must give
    // the same text, which covers the expanded Runner and the references as well as the instances.
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(reloaded, dump, "dump.scene.json", &error, false))
        << error.Message();
    EXPECT_EQ(AssetWriter::WriteScene(reloaded), dump);
}

TEST_F(RoundTripTest, AuthoredSpellingsSurviveWhereTheyHoldDefaults) {
    // Explicit defaults, an angle outside [0, 360), an override by base type, empty lists: all kept.
    const std::string text = R"({
    "name": "Post",
    "active": true,
    "rotation": [0.0, -90.0, 0.0],
    "components": [
        {
            "type": "Probe",
            "enabled": true,
            "speed": 1.5,
            "loots": [
                {
                    "count": 0,
                    "weight": 2.0
                }
            ],
            "names": []
        }
    ],
    "children": [
        {
            "template": "templates/Soldier",
            "name": "Soldier",
            "override": {
                "Unit": {
                    "health": 50
                }
            }
        },
        {
            "name": "Empty",
            "components": [],
            "children": []
        }
    ]
}
)";
    assets.Write("templates/Post.template.json", text);
    assets.Write("levels/Three.asset.json", R"({
    "type": "LevelData",
    "fields": {
        "title": "",
        "number": 3
    }
}
)");
    AssetError error;
    const Template* post = AssetDatabase::LoadTemplate("templates/Post", &error);
    ASSERT_NE(post, nullptr) << error.Message();
    EXPECT_EQ(AssetWriter::WriteTemplate(*post), text);
    const auto* three = AssetDatabase::Load<LevelData>("levels/Three", &error);
    ASSERT_NE(three, nullptr) << error.Message();
    EXPECT_EQ(AssetWriter::WriteDataAsset(*three), assets.Read("levels/Three.asset.json"));

    // A changed rotation is written in canonical angles; a copy spells nothing out.
    post->Root().transform().SetLocalEulerAngles({0, 45, 0});
    // The edit changes the loaded template in place, so from here on it no longer matches the text
    // above. The authored -90.0 must not be reused once the value has moved to 45.
    EXPECT_NE(AssetWriter::WriteTemplate(*post).find("\"rotation\": [0.0, 45.0, 0.0]"), std::string::npos);
    engine.CreateEmptyScene("Test");
    // The copy has the same values but not the authored spellings, so enabled, which is true by
    // default, and the empty names list both vanish from its output.
    const std::string written = AssetWriter::WriteHierarchy(Instantiate(post->Root()));
    EXPECT_EQ(written.find("\"enabled\""), std::string::npos) << written;
    EXPECT_EQ(written.find("\"names\""), std::string::npos) << written;
}

struct BaseStats {
    int level = 1;
};
// Inherits level, so the test can show that a base record's fields are written flat beside power
// and not as a nested object.
struct Stats : BaseStats {
    float power = 0.f;
};
// The registration below lists stats before side, while the input file has them the other way
// round. The output has to follow the registration.
struct StatsAsset {
    Stats stats;
    Faction side = Faction::Blue;
};

TEST_F(RoundTripTest, EnumIntegersAndBaseRecordFieldsReadAndWriteInTheCanonicalForm) {
    TypeRegistry& r = TypeRegistry::Instance();
    // Registration goes to the shared registry and not to the fixture, and it has to come before
    // the load, which finds the type through the name "StatsAsset" in the file.
    r.Record<BaseStats>("BaseStats").Field("level", &BaseStats::level);
    r.Record<Stats>("Stats").Base<BaseStats>().Field("power", &Stats::power);
    r.DataAsset<StatsAsset>("StatsAsset").Field("stats", &StatsAsset::stats).Field("side", &StatsAsset::side);
    // Deliberately not canonical: the enumeration is an integer, power is a whole number without a
    // decimal point, and both objects list their keys in the reverse of the registered order. Each
    // of these must be accepted on reading and normalized on writing.
    assets.Write("stats/A.asset.json",
                 R"({"type": "StatsAsset", "fields": {"side": 1, "stats": {"power": 2, "level": 3}}})");
    AssetError error;
    const auto* data = AssetDatabase::Load<StatsAsset>("stats/A", &error);
    ASSERT_NE(data, nullptr) << error.Message();
    EXPECT_EQ(data->side, Faction::Red);
    EXPECT_EQ(data->stats.level, 3);
    EXPECT_FLOAT_EQ(data->stats.power, 2.f);
    // Names for enumerations, base fields first, declaration order.
    EXPECT_EQ(AssetWriter::WriteDataAsset(*data), R"({
    "type": "StatsAsset",
    "fields": {
        "stats": {
            "level": 3,
            "power": 2.0
        },
        "side": "Red"
    }
}
)");
}

// Every asset of the project writes back to the same content. Files that need types this program does
// not register (the game's) are left to `kerbside-tool check-assets --canonical`, which has them all.
TEST(ProjectAssets, EveryAssetWritesBackToTheSameContent) {
    // A plain TEST without the fixture, so it has to register the types and set the asset root
    // itself.
    const char* root = std::getenv("KS_ASSETS");
    // GTEST_SKIP returns from the test, so root is non-null from here on.
    if (!root) GTEST_SKIP() << "KS_ASSETS is set when run through ctest (tests/CMakeLists.txt)";
    RegisterTestTypes();
    AssetError error;
    ASSERT_TRUE(AssetDatabase::SetRoot(root, &error)) << error.Message();
    int checked = 0;
    for (const std::string& rel : Files::ListFiles(root)) {
        // The length check must come first: for a name such as "a.js", size() - 5 would wrap
        // around to a huge unsigned position and compare would throw.
        if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) continue;
        SCOPED_TRACE(rel);
        if (AssetDatabase::CheckCanonical(rel, &error)) {
            ++checked;
            continue;
        }
        // rfind with position 0 matches only at the very start, so this is a prefix test. A file
        // that fails for any other reason, such as a difference in layout, still fails the test.
        const bool needsGameTypes = error.expected.rfind("expected a registered", 0) == 0;
        EXPECT_TRUE(needsGameTypes) << error.Message();
    }
    // Without this the test would also pass when the listing is empty or when each file was
    // excused for its types.
    EXPECT_GE(checked, 1) << "at least settings/project.json";
    // Drops what was loaded from the project root, so it doesn't linger for tests that run later
    // in the same process.
    AssetDatabase::ClearCache();
}

}  // namespace
}  // namespace ks::test
