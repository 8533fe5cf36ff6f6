// The authoring commands: filling a template's paths from their children, and rebuilding the level list
// from the "Levels" folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/CoverWall.h"
#include "levels/LevelListAuthoring.h"
#include "levels/LevelManager.h"
#include "levels/PathAuthoring.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

using levels_test::TempAssets;

// Runs FillTemplatePaths and RebuildLevelList against a temporary asset folder and checks the
// files they leave behind. SetUp writes one template and points the asset database at the folder.
// The tests then call a command and read the result back, either as raw text or by loading it
// again. The asset root outlives the fixture, so TearDown has to put the repository's folder back.
class LevelAuthoringTest : public test::GameTest {
protected:
    // Cover A starts with no points and two children. Drive starts with one point, Q0, and three
    // children, so appending gives 1 + 3 = 4 points and replacing gives 3. Drive sits below an
    // inactive object, so a search that skipped inactive objects would miss it.
    void SetUp() override {
        levels_test::RegisterLevelTestTypes();
        assets.Write("rooms/Route.template.json", R"({
            "name": "Route",
            "children": [
                {"name": "Cover A", "components": [{"type": "CoverWall", "coverType": "RightCover"}],
                 "children": [{"name": "P0"}, {"name": "P1", "position": [0, 0, 1]}]},
                {"name": "Hidden", "active": false, "children": [
                    {"name": "Drive", "components": [{"type": "TargetPointPath", "pathPoints": [{"ref": "Hidden/Drive/Q0"}]}],
                     "children": [{"name": "Q0"}, {"name": "Q1"}, {"name": "Q2"}]}]}
            ]})");
        ASSERT_TRUE(AssetDatabase::SetRoot(assets.Path()));
    }
    void TearDown() override { AssetDatabase::SetRoot(levels_test::RepositoryAssets()); }

    // The point names of the path at `object` in the template as it is now on disk.
    std::vector<std::string> PointsOnDisk(const std::string& object) {
        // Without this the load could return a template already held in memory, and the test would
        // not see what was written.
        AssetDatabase::ClearCache();
        Template* tmpl = AssetDatabase::LoadTemplate("rooms/Route");
        EXPECT_NE(tmpl, nullptr);
        std::vector<std::string> names;
        // ASSERT macros need a void function, so a missing template or object is reported by
        // EXPECT and the helper then returns an empty list.
        if (!tmpl) return names;
        const Transform* t = tmpl->Root().transform().Find(object);
        EXPECT_NE(t, nullptr) << object;
        if (!t) return names;
        for (const auto& point : t->gameObject().GetComponent<PathController>()->pathPoints)
            names.push_back(point ? point->gameObject().Name() : "<none>");
        return names;
    }

    TempAssets assets;
};

TEST_F(LevelAuthoringTest, PathsFillAppendsEachPathsChildrenAndWritesTheTemplate) {
    PathFillResult result;
    AssetError error;
    // Empty options name no object and do not ask for replacing, so both paths are filled and old
    // points stay.
    ASSERT_TRUE(FillTemplatePaths("rooms/Route", {}, result, error)) << error.Message();
    ASSERT_EQ(result.filled.size(), 2u);
    EXPECT_EQ(result.filled[0].object, "Cover A");
    EXPECT_EQ(result.filled[0].points, 2);
    EXPECT_EQ(result.filled[1].object, "Hidden/Drive");
    // This is the total after the fill, not the number added: the old Q0 plus three children.
    EXPECT_EQ(result.filled[1].points, 4);

    EXPECT_EQ(PointsOnDisk("Cover A"), (std::vector<std::string>{"P0", "P1"}));
    EXPECT_EQ(PointsOnDisk("Hidden/Drive"), (std::vector<std::string>{"Q0", "Q0", "Q1", "Q2"}));
    // The rest of the template survives the round trip.
    AssetDatabase::ClearCache();
    const Template* tmpl = AssetDatabase::LoadTemplate("rooms/Route");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->Root().transform().Find("Cover A")->gameObject().GetComponent<CoverWall>()->CoverType(),
              CoverType::RightCover);
    EXPECT_FALSE(tmpl->Root().transform().Find("Hidden")->gameObject().ActiveSelf());
}

TEST_F(LevelAuthoringTest, PathsFillOnNamedPathsWithReplaceRefillsOnlyThose) {
    PathFillOptions options;
    // Names are matched against the object's own name, not its path, so "Drive" finds
    // Hidden/Drive.
    options.objectNames = {"Drive"};
    options.replace = true;
    PathFillResult result;
    AssetError error;
    ASSERT_TRUE(FillTemplatePaths("rooms/Route", options, result, error)) << error.Message();
    // Repeating the fill shows that replace does not pile up points: the count stays 3, where
    // appending twice would reach 1 + 3 + 3 = 7.
    ASSERT_TRUE(FillTemplatePaths("rooms/Route", options, result, error)) << error.Message();

    EXPECT_EQ(PointsOnDisk("Hidden/Drive"), (std::vector<std::string>{"Q0", "Q1", "Q2"}));
    // Cover A has children but was not named, so it stays empty.
    EXPECT_TRUE(PointsOnDisk("Cover A").empty());
}

TEST_F(LevelAuthoringTest, PathsFillReportsWhatItCannotDoAndWritesNothing) {
    // The raw text is compared, so even a rewrite of the same content in another layout would
    // show.
    const std::string before = assets.Read("rooms/Route.template.json");
    struct Case {
        const char* name;
        std::string templatePath;
        std::vector<std::string> objects;
        std::string errorFile;
        std::string expectation;
    };
    // In the second row Cover A alone could be filled, but P0 has no path component. The whole
    // call fails and Cover A is not written either. An empty expectation leaves the wording of the
    // error unchecked.
    const Case cases[] = {
        {"missing template", "rooms/Nope", {}, assets.Path() + "/rooms/Nope.template.json", ""},
        {"no path of that name",
         "rooms/Route",
         {"Cover A", "P0"},
         assets.Path() + "/rooms/Route.template.json",
         "expected an object named \"P0\" with a PathController, CoverWall or TargetPointPath"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathFillOptions options;
        options.objectNames = c.objects;
        PathFillResult result;
        AssetError error;
        EXPECT_FALSE(FillTemplatePaths(c.templatePath, options, result, error));
        EXPECT_EQ(error.file, c.errorFile);
        if (!c.expectation.empty()) {
            EXPECT_EQ(error.expected, c.expectation);
        }
        EXPECT_EQ(assets.Read("rooms/Route.template.json"), before);
    }
}

TEST_F(LevelAuthoringTest, LevelsFindRebuildsTheListInNumberOrderKeepingTheLoopStart) {
    // Neither the writing order (10, 2, 1) nor the text order (1, 10, 2) matches the expected 1,
    // 2, 10, so ordering by number is needed to pass.
    for (const char* name : {"Level 10", "Level 2", "Level 1"})
        assets.Write(std::string("Levels/") + name + ".asset.json",
                     R"({"type": "LevelScriptable", "fields": {"levelPrefab": {"asset": "rooms/Route"}}})");
    // The old list is stale, with one entry and a count of 1. Both are rebuilt, while the loop
    // start of 1 must come through unchanged.
    assets.Write("managers/LevelManager.asset.json",
                 R"({"type": "LevelManager", "fields": {"loopStartLevelIndex": 1, "levelsCount": 1,
                     "scriptables": [{"asset": "Levels/Level 10"}]}})");

    std::vector<std::string> ordered;
    AssetError error;
    ASSERT_TRUE(RebuildLevelList(kDefaultLevelListPath, ordered, error)) << error.Message();

    const std::vector<std::string> expected = {"Levels/Level 1", "Levels/Level 2", "Levels/Level 10"};
    EXPECT_EQ(ordered, expected);
    const LevelManager* list = AssetDatabase::Load<LevelManager>(kDefaultLevelListPath);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->loopStartLevelIndex, 1);
    EXPECT_EQ(list->levelsCount, 3);
    std::vector<std::string> stored;
    for (const auto& level : list->scriptables) stored.push_back(level.Path());
    EXPECT_EQ(stored, expected);
}

TEST_F(LevelAuthoringTest, LevelsFindCreatesAMissingListAndLeavesABrokenOneAlone) {
    assets.Write("Levels/Level 1.asset.json", R"({"type": "LevelScriptable", "fields": {}})");
    std::vector<std::string> ordered;
    AssetError error;
    // No list exists at this path, so there is no loop start to keep and the new list begins with
    // 0.
    ASSERT_TRUE(RebuildLevelList("lists/Fresh", ordered, error)) << error.Message();
    const LevelManager* fresh = AssetDatabase::Load<LevelManager>("lists/Fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->levelsCount, 1);
    EXPECT_EQ(fresh->loopStartLevelIndex, 0);

    // The count is text where a number belongs, so the list cannot be loaded. Rebuilding must then
    // fail and keep the file as it is instead of writing a fresh list over it.
    const std::string broken = R"({"type": "LevelManager", "fields": {"levelsCount": "three"}})";
    assets.Write("lists/Broken.asset.json", broken);
    EXPECT_FALSE(RebuildLevelList("lists/Broken", ordered, error));
    EXPECT_EQ(error.file, assets.Path() + "/lists/Broken.asset.json");
    EXPECT_EQ(assets.Read("lists/Broken.asset.json"), broken);
}

}  // namespace
}  // namespace ks
