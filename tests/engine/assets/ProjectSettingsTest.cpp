// Project settings: read at SetRoot into the layer table; a bad project file is an error, and a missing
// one keeps the built-in settings.
#include <gtest/gtest.h>

#include "engine/assets/ProjectSettings.h"
#include "engine/scene/Layers.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Writes a project file into the temporary asset folder, points AssetDatabase::SetRoot at it and
// looks at what comes out. On success the values are read back through ProjectSettings::Current
// and the Layers lookups; on failure the AssetError must name the file, the JSON path and what was
// expected. The current settings are shared by the whole process, so the fixture puts the built-in
// ones back after a test.
class ProjectSettingsTest : public AssetTest {
protected:
    void TearDown() override {
        ProjectSettings::SetCurrent(ProjectSettings::BuiltIn());
        AssetTest::TearDown();
    }
};

TEST_F(ProjectSettingsTest, SetRootReadsLayersTagsStepAndScreen) {
    // A layer's number is its position in the list, so the empty strings matter: they hold unused
    // places open. "Enemy" is the ninth entry and therefore layer 8.
    assets.Write("settings/project.json", R"({
        "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Enemy"],
        "tags": ["Untagged", "MainCamera", "Boss"], "fixedTimestep": 0.01, "screenWidth": 720, "screenHeight": 1280})");
    AssetError error;
    ASSERT_TRUE(AssetDatabase::SetRoot(assets.Path(), &error)) << error.Message();
    const ProjectSettings& s = ProjectSettings::Current();
    EXPECT_EQ(Layers::NameToLayer("Enemy"), 8);
    // Layer 31 lies beyond the nine names given; it is still a valid number and simply has an
    // empty name.
    EXPECT_EQ(Layers::LayerToName(31), "");
    EXPECT_TRUE(s.HasTag("Boss"));
    EXPECT_FLOAT_EQ(s.fixedTimestep, 0.01f);
    EXPECT_EQ(s.screenWidth, 720);
    EXPECT_EQ(s.screenHeight, 1280);
}

TEST_F(ProjectSettingsTest, MalformedProjectFilesAreErrors) {
    struct Case {
        const char* name;
        const char* text;
        const char* jsonPath;
        const char* expected;
    };
    // Unknown keys are refused here, whereas RecordJson::Read skips them. The layer list is
    // checked by position, so "Raycast" at index 2 is reported as layers[2], while a list that is
    // too long is reported as a whole. The step cases lie on both sides of the range 0.001 to 0.1,
    // and the messages repeat the number in its own spelling: 0, 1e-09, 1.0.
    const Case cases[] = {
        {"required layer renamed", R"({"layers": ["Default", "", "Raycast", "", "", "UI"]})", "layers[2]",
         R"(expected layer 2 to be "Ignore Raycast")"},
        {"too many layers",
         R"({"layers": [)"
         R"("Default","","Ignore Raycast","","","UI",)"
         R"("","","","","","","","","","","","","","","","","","","","","","","","","","","x"]})",
         "layers", "expected at most 32 layer names"},
        {"no Untagged", R"({"tags": ["MainCamera"]})", "tags",
         R"(expected the tag "Untagged" among the tags)"},
        {"unknown key", R"({"screenSize": [1, 2]})", "screenSize", "expected a field of ProjectSettings"},
        {"wrong kind", R"({"screenWidth": "wide"})", "screenWidth", "expected an integer"},
        {"zero step", R"({"fixedTimestep": 0})", "fixedTimestep",
         "expected a number from 0.001 to 0.1, got 0"},
        {"a step no run gets through", R"({"fixedTimestep": 1e-9})", "fixedTimestep",
         "expected a number from 0.001 to 0.1, got 1e-09"},
        {"a step of a second", R"({"fixedTimestep": 1.0})", "fixedTimestep",
         "expected a number from 0.001 to 0.1, got 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case, so SetRoot has to read it again even though
        // the root path stays the same.
        assets.Write("settings/project.json", c.text);
        AssetError error;
        EXPECT_FALSE(AssetDatabase::SetRoot(assets.Path(), &error));
        EXPECT_EQ(error.file, assets.File("settings/project.json"));
        EXPECT_EQ(error.jsonPath, c.jsonPath);
        EXPECT_EQ(error.expected, c.expected);
    }
}

TEST_F(ProjectSettingsTest, AMissingAssetFolderIsAnError) {
    AssetError error;
    EXPECT_FALSE(AssetDatabase::SetRoot(assets.File("nowhere"), &error));
    // The folder itself is at fault, so the message is just the path and the expectation, with no
    // JSON path between them.
    EXPECT_EQ(error.Message(), assets.File("nowhere") + ": expected an asset folder");
}

}  // namespace
}  // namespace ks::test
