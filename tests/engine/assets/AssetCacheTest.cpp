// What the asset database keeps between loads: the type a referenced data asset's file declares (read
// once per cache, like the asset itself, dropped by ClearCache and by a save), the tree of the last
// data asset text looked at for its type (taken by a load of the same text only), and the last scene
// text that parsed (kept by content: an edited scene file builds what it now says).
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

class AssetCacheTest : public AssetTest {
protected:
    bool Build(AssetError* error = nullptr) {
        Scene& scene = engine.CreateEmptyScene("Test");
        return AssetDatabase::BuildScene(scene, "Main", error);
    }
    std::string RootName() {
        Scene* scene = engine.ActiveScene();
        return scene && !scene->Roots().empty() ? scene->Roots().front()->gameObject().Name() : "";
    }
    Engine engine;
};

constexpr const char* kLevelScene =
    R"([{"name": "Holder", "components": [{"type": "Probe", "level": {"asset": "levels/One"}}]}])";
constexpr const char* kLevelFile = R"({"type": "LevelData", "fields": {}})";
constexpr const char* kPaletteFile = R"({"type": "PaletteData", "fields": {}})";

TEST_F(AssetCacheTest, AReferencedDataAssetsTypeIsReadOncePerCache) {
    assets.Write("scenes/Main.scene.json", kLevelScene);
    assets.Write("levels/One.asset.json", kLevelFile);
    AssetError error;
    ASSERT_TRUE(Build(&error)) << error.Message();

    // Edited by hand behind the cache's back: the type read before still holds, as the asset would.
    assets.Write("levels/One.asset.json", kPaletteFile);
    EXPECT_TRUE(Build(&error)) << error.Message();
    EXPECT_EQ(AssetDatabase::ListData("levels", "LevelData"), std::vector<std::string>{"levels/One"});

    AssetDatabase::ClearCache();
    EXPECT_FALSE(Build(&error));
    EXPECT_EQ(error.expected, R"(expected a LevelData asset, "levels/One" is a PaletteData)");
    EXPECT_EQ(AssetDatabase::ListData("levels", "PaletteData"), std::vector<std::string>{"levels/One"});

    // A save writes the file again, and the next check reads what it wrote.
    const LevelData level;
    ASSERT_TRUE(AssetDatabase::SaveData("levels/One", &level, *TypeRegistry::Instance().Find<LevelData>()));
    EXPECT_TRUE(Build(&error)) << error.Message();
}

TEST_F(AssetCacheTest, AMissingOrBrokenDataAssetIsLookedAtAgainEachTime) {
    assets.Write("scenes/Main.scene.json", kLevelScene);
    AssetError error;
    EXPECT_FALSE(Build(&error));
    EXPECT_EQ(error.expected,
              "expected an existing LevelData asset, found no file " + assets.File("levels/One.asset.json"));

    assets.Write("levels/One.asset.json", R"({"fields": {}})");  // no type: its own load reports it
    EXPECT_TRUE(Build(&error)) << error.Message();
    EXPECT_TRUE(AssetDatabase::ListData("levels", "LevelData").empty());

    assets.Write("levels/One.asset.json", kPaletteFile);
    EXPECT_FALSE(Build(&error));
    EXPECT_EQ(error.expected, R"(expected a LevelData asset, "levels/One" is a PaletteData)");
}

TEST_F(AssetCacheTest, ALoadAfterATypeCheckReadsWhatTheFileSaysThen) {
    struct Case {
        const char* name;
        const char* fileAtLoad;  // null: as it was checked
        bool loads;
        const char* title;
    };
    const Case cases[] = {
        {"unchanged", nullptr, true, "Checked"},
        {"edited after the check", R"({"type": "LevelData", "fields": {"title": "Edited"}})", true, "Edited"},
        {"broken after the check", R"({"type": "LevelData", "fields": {"title": )", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetDatabase::ClearCache();
        assets.Write("scenes/Main.scene.json", kLevelScene);
        assets.Write("levels/One.asset.json", R"({"type": "LevelData", "fields": {"title": "Checked"}})");
        AssetError error;
        ASSERT_TRUE(Build(&error)) << error.Message();
        if (c.fileAtLoad) assets.Write("levels/One.asset.json", c.fileAtLoad);
        const LevelData* level = AssetDatabase::Load<LevelData>("levels/One", &error);
        ASSERT_EQ(level != nullptr, c.loads) << error.Message();
        if (level) {
            EXPECT_EQ(level->title, c.title);
        } else {
            EXPECT_EQ(error.file, assets.File("levels/One.asset.json"));
        }
    }
}

TEST_F(AssetCacheTest, AnEditedSceneFileBuildsWhatItNowSays) {
    struct Step {
        const char* text;
        bool builds;
        const char* root;
    };
    const Step steps[] = {
        {R"([{"name": "First"}])", true, "First"},   {R"([{"name": "First"}])", true, "First"},
        {R"([{"name": "Second"}])", true, "Second"}, {R"([{"name": "Second",, }])", false, ""},
        {R"([{"name": "First"}])", true, "First"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        assets.Write("scenes/Main.scene.json", step.text);
        AssetError error;
        EXPECT_EQ(Build(&error), step.builds) << error.Message();
        EXPECT_EQ(RootName(), step.root);
    }
}

}  // namespace
}  // namespace ks::test
