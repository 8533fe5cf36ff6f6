// The game's own checks of check-assets: a level list that does not add up, a level without a template and
// a missing or broken scene "Main" each fail, naming the file and the place.
#include <gtest/gtest.h>

#include "app/GameRegistration.h"
#include "app/tool/GameAssetCheck.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks {
namespace {

// The sound level list: levelsCount is 2 and scriptables has two entries, both naming level files
// that SetUp writes. The cases that replace the list break this agreement or empty an entry.
constexpr const char* kLevelList = R"({"type": "LevelManager", "fields": {"levelsCount": 2, "scriptables": [
    {"asset": "Levels/Level 1"}, {"asset": "Levels/Level 2"}]}})";
constexpr const char* kLevel =
    R"({"type": "LevelScriptable", "fields": {"levelPrefab": {"asset": "templates/L"}}})";

class GameAssetCheckTest : public testing::Test {
protected:
    // The faults test calls this again before each case, so it has to write every file that a case
    // changes or removes; a file left out would carry one case's fault into the next. Registering
    // the types has to stand being repeated for the same reason.
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Instance());
        RegisterGameTypes(TypeRegistry::Instance());
        assets.Write("scenes/Main.scene.json", R"([{"name": "Root"}])");
        assets.Write("templates/L.template.json", R"({"name": "Level"})");
        assets.Write("managers/LevelManager.asset.json", kLevelList);
        assets.Write("Levels/Level 1.asset.json", kLevel);
        assets.Write("Levels/Level 2.asset.json", kLevel);
    }
    void TearDown() override { AssetDatabase::ClearCache(); }

    // Runs the whole check as the tool does: every file, then the game's needs.
    bool Check(AssetError& error) {
        // The root comes first, since CheckAll takes no folder. The && keeps the game's checks
        // from running after a failed general check, so error describes the first step that
        // failed.
        if (!AssetDatabase::SetRoot(assets.Path(), &error)) return false;
        return AssetDatabase::CheckAll(&error) && tool::CheckGameAssets(error);
    }

    test::TempFolder assets;
};

// The baseline for the faults below: if the untouched files already failed, a case could fail for
// a reason that is not its own.
TEST_F(GameAssetCheckTest, SoundAssetsPass) {
    AssetError error;
    EXPECT_TRUE(Check(error)) << error.Message();
}

TEST_F(GameAssetCheckTest, EachFaultIsNamedByFileAndPlace) {
    // Both file names are relative to the assets folder. errorFile and jsonPath are compared
    // whole, expected only as a part of the text.
    struct Case {
        const char* name;
        const char* file;  // written (or, with a null text, removed)
        const char* text;
        const char* errorFile;
        const char* jsonPath;
        const char* expected;  // a part of the message
    };
    // The second case leaves levelsCount out, which reads as 0 against one entry. The case without
    // a template breaks Level 2, so the message points to entry [1] of the list, counted from
    // zero, while the error's file is the level's own.
    const Case cases[] = {
        {"a count beyond the entries", "managers/LevelManager.asset.json",
         R"({"type": "LevelManager", "fields": {"levelsCount": 3, "scriptables": [{"asset": "Levels/Level 1"}]}})",
         "managers/LevelManager.asset.json", "fields.levelsCount",
         "expected the number of entries of scriptables (1), got 3"},
        {"a count short of the entries", "managers/LevelManager.asset.json",
         R"({"type": "LevelManager", "fields": {"scriptables": [{"asset": "Levels/Level 1"}]}})",
         "managers/LevelManager.asset.json", "fields.levelsCount",
         "expected the number of entries of scriptables (1), got 0"},
        {"an empty entry", "managers/LevelManager.asset.json",
         R"({"type": "LevelManager", "fields": {"levelsCount": 2, "scriptables": [{"asset": "Levels/Level 1"}, null]}})",
         "managers/LevelManager.asset.json", "fields.scriptables[1]",
         "expected a level {\"asset\": ...}, got null"},
        {"a level without a template", "Levels/Level 2.asset.json", R"({"type": "LevelScriptable"})",
         "Levels/Level 2.asset.json", "fields.levelPrefab",
         "it is fields.scriptables[1] of managers/LevelManager"},
        {"no scene Main", "scenes/Main.scene.json", nullptr, "scenes/Main.scene.json", "",
         "expected the scene \"Main\""},
        {"a scene Main that does not build", "scenes/Main.scene.json",
         R"([{"name": "Root", "components": [{"type": "Nothing"}]}])", "scenes/Main.scene.json",
         "[0].components[0].type", "expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the sound files back, so the fault written next is the only one. Otherwise the list
        // with the null entry would still be there when the Level 2 case runs.
        SetUp();
        if (c.text)
            assets.Write(c.file, c.text);
        else
            std::filesystem::remove(assets.File(c.file));
        AssetError error;
        EXPECT_FALSE(Check(error));
        EXPECT_EQ(error.file, assets.File(c.errorFile)) << error.Message();
        EXPECT_EQ(error.jsonPath, c.jsonPath) << error.Message();
        EXPECT_NE(error.expected.find(c.expected), std::string::npos) << error.Message();
    }
}

}  // namespace
}  // namespace ks
