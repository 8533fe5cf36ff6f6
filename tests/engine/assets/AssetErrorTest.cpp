// Malformed assets: each gives one exact error naming the file, the JSON path and the expectation, and
// leaves nothing half-built behind.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Selects both the database call a case goes through and the file suffix that is cut off to get
// the asset path.
enum class Load { Template, Scene, Data };

// One row of the table below. Rows are filled by position, so reordering these fields means
// reordering each row, and swapping two of the neighbouring string fields would still compile.
struct Case {
    const char* name;
    Load load;
    // A borrowed pointer: text that is not a literal, such as the deeply nested input, must
    // outlive the table.
    const char* text;       // the file under test
    const char* file;       // its path relative to the asset root
    // Differs from the file under test only when the fault lies in another file that it pulls in.
    const char* errorFile;  // the file the error must name (relative), "" = the same
    // Empty when the error concerns the text as a whole, as with a syntax error or a scene that is
    // not a list.
    const char* jsonPath;
    // An owning string, because some rows build the expectation at run time from the temporary
    // folder's path.
    std::string expected;
};

// Adds three files that the malformed inputs refer to, one of them broken on purpose. Tests that
// walk the whole folder meet these files too, so adding one here changes the counts that CheckAll
// is expected to report.
class AssetErrorTest : public AssetTest {
protected:
    // The base SetUp has to run first: it registers the types and points the database at the
    // folder these files go into.
    void SetUp() override {
        AssetTest::SetUp();
        assets.Write(
            "templates/Soldier.template.json",
            R"({"name": "Soldier", "components": [{"type": "Soldier"}], "children": [{"name": "Cover"}]})");
        // The count field is an int, so 1.5 is refused. Writing the file does no harm by itself;
        // the error appears once something loads it, either through a nested template or through
        // CheckAll.
        assets.Write("templates/Broken.template.json",
                     R"({"name": "Broken", "components": [{"type": "Probe", "count": 1.5}]})");
        // A valid asset of a type other than LevelData, for the row that puts it in a LevelData
        // reference.
        assets.Write("palettes/Warm.asset.json", R"({"type": "PaletteData", "fields": {}})");
    }
    // Declared in the derived fixture, so it is destroyed before the temporary folder held by the
    // base.
    Engine engine;
};

// Runs the table one row at a time and compares file, JSON path and expectation separately, so a
// failure shows which part of the error went wrong. To cover a new kind of malformed input, add a
// row.
TEST_F(AssetErrorTest, EachMalformedInputNamesFilePathAndExpectation) {
    // Error files and some expectations hold full paths, so the folder is put in front with its
    // separator.
    const std::string root = assets.Path() + "/";
    // 200 open brackets pass the limit of 128 and are never closed either. The row expects the
    // depth message, so the limit has to be noticed before the missing ends are.
    const std::string deep(200, '[');
    // Some expectations rest on exact details. In the syntax error row the second comma is the
    // 14th byte, counting from 1. 1e39 fits a double but not a float and is reported as 1e+39,
    // while 1e999 fits neither and is reported as the file spells it. For a key given twice, the
    // path is that of the key itself, such as fields.number, and not of the object around it.
    const std::vector<Case> cases = {
        {"unknown component type", Load::Template, R"({"name": "A", "components": [{"type": "Nope"}]})",
         "templates/A.template.json", "", "components[0].type",
         R"(expected a registered component type, got "Nope")"},
        {"abstract component type", Load::Template, R"({"name": "A", "components": [{"type": "Unit"}]})",
         "templates/A.template.json", "", "components[0].type",
         R"(expected a component type that can be added, "Unit" is abstract)"},
        {"unknown field", Load::Template, R"({"name": "A", "components": [{"type": "Probe", "bogus": 1}]})",
         "templates/A.template.json", "", "components[0].bogus", "expected a field of Probe"},
        {"wrong kind deep in a hierarchy", Load::Template,
         R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "children": [{"name": "D"},
             {"name": "E", "components": [{"type": "Marker"}, {"type": "Probe", "loots": [{}, {"count": "3"}]}]}]}]})",
         "templates/A.template.json", "", "children[1].children[1].components[1].loots[1].count",
         "expected an integer"},
        {"reference of the wrong shape", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "points": [{"ref": ""}, "Cover"]}]})",
         "templates/A.template.json", "", "components[0].points[1]", R"(expected a reference {"ref": ...})"},
        {"unresolved reference", Load::Template,
         R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Probe", "anchor": {"ref": "B/Nope"}}]}]})",
         "templates/A.template.json", "", "children[1].components[0].anchor",
         R"(expected a reference to an existing object, found no "B/Nope")"},
        {"reference to an object without the component", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "marker": {"ref": "B"}}], "children": [{"name": "B"}]})",
         "templates/A.template.json", "", "components[0].marker",
         R"(expected "B" to have a Marker component)"},
        {"missing asset", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "prefab": {"asset": "templates/Nope"}}]})",
         "templates/A.template.json", "", "components[0].prefab",
         "expected an existing template, found no file " + root + "templates/Nope.template.json"},
        {"asset of the wrong type", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "level": {"asset": "palettes/Warm"}}]})",
         "templates/A.template.json", "", "components[0].level",
         R"(expected a LevelData asset, "palettes/Warm" is a PaletteData)"},
        {"asset path leaving the folder", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "prefab": {"asset": "../etc/passwd"}}]})",
         "templates/A.template.json", "", "components[0].prefab",
         R"(expected an asset path inside the asset folder, got "../etc/passwd")"},
        {"unknown enumeration name", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "faction": "Green"}]})",
         "templates/A.template.json", "", "components[0].faction",
         R"(expected one of the Faction names (Blue, Red) or an integer, got "Green")"},
        {"vector of the wrong length", Load::Template, R"({"name": "A", "position": [1, 2]})",
         "templates/A.template.json", "", "position", "expected [x, y, z]"},
        {"unknown object key", Load::Template,
         R"({"name": "A", "children": [{"name": "B", "posiiton": [0, 0, 0]}]})", "templates/A.template.json",
         "", "children[0].posiiton",
         "expected one of the object keys (name, active, layer, tag, position, rotation, scale, components, "
         "children)"},
        {"unknown layer", Load::Template, R"({"name": "A", "layer": "Nope"})", "templates/A.template.json",
         "", "layer",
         R"(expected a layer name of the project settings or a layer number 0 to 31, got "Nope")"},
        {"unknown tag", Load::Template, R"({"name": "A", "tag": "Boss"})", "templates/A.template.json", "",
         "tag", R"(expected a tag of the project settings, got "Boss")"},
        {"missing nested template", Load::Template,
         R"({"name": "A", "children": [{"template": "templates/Nope"}]})", "templates/A.template.json", "",
         "children[0].template",
         "expected an existing template, found no file " + root + "templates/Nope.template.json"},
        {"template containing itself", Load::Template,
         R"({"name": "Loop", "children": [{"template": "templates/Loop"}]})", "templates/Loop.template.json",
         "", "children[0].template",
         R"(expected a template that does not contain itself, "templates/Loop" does)"},
        {"broken nested template names its own file", Load::Template,
         R"({"name": "A", "children": [{"template": "templates/Broken"}]})", "templates/A.template.json",
         "templates/Broken.template.json", "components[0].count", "expected an integer"},
        {"override of a component the root lacks", Load::Template,
         R"({"name": "A", "children": [{"template": "templates/Soldier", "override": {"Marker": {"id": 1}}}]})",
         "templates/A.template.json", "", "children[0].override.Marker",
         "expected a Marker component on the template's root"},
        {"override of an unknown field", Load::Template,
         R"({"name": "A", "children": [{"template": "templates/Soldier", "override": {"Soldier": {"armour": 1}}}]})",
         "templates/A.template.json", "", "children[0].override.Soldier.armour",
         "expected a field of Soldier"},
        {"components inside a template instance", Load::Template,
         R"({"name": "A", "children": [{"template": "templates/Soldier", "components": []}]})",
         "templates/A.template.json", "", "children[0].components",
         "expected one of the template instance keys (template, name, active, layer, tag, position, "
         "rotation, scale, override)"},
        {"unknown record field", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "loot": {"count": 1, "colour": 2}}]})",
         "templates/A.template.json", "", "components[0].loot.colour", "expected a field of Loot"},
        {"syntax error", Load::Template, R"({"name": "A",, })", "templates/A.template.json", "", "",
         "expected valid JSON (syntax error at byte 14)"},
        {"nesting beyond the limit", Load::Template, deep.c_str(), "templates/A.template.json", "", "",
         "expected JSON nested at most 128 levels deep"},
        {"scene that is not a list", Load::Scene, R"({"name": "A"})", "scenes/Main.scene.json", "", "",
         "expected a list of root objects"},
        {"scene reference needs a root name", Load::Scene,
         R"([{"name": "A", "components": [{"type": "Probe", "target": {"ref": "B"}}]}])",
         "scenes/Main.scene.json", "", "[0].components[0].target",
         R"(expected a reference to an existing object, found no "B")"},
        {"data asset of an unknown type", Load::Data, R"({"type": "Nope", "fields": {}})",
         "levels/A.asset.json", "", "type", R"(expected a registered data asset type, got "Nope")"},
        {"data asset field of the wrong kind", Load::Data, R"({"type": "LevelData", "fields": {"title": 3}})",
         "levels/A.asset.json", "", "fields.title", "expected a string"},
        {"reference in a data asset", Load::Data,
         R"({"type": "LevelData", "fields": {"loot": [{"spot": {"ref": "X"}}]}})", "levels/A.asset.json", "",
         "fields.loot[0].spot", "expected null (a data asset has no objects to refer to)"},
        {"data asset with a stray key", Load::Data, R"({"type": "LevelData", "feilds": {}})",
         "levels/A.asset.json", "", "feilds", R"(expected only "type" and "fields" in a data asset)"},
        {"a component type given twice", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "count": 1, "type": "Marker"}]})",
         "templates/A.template.json", "", "components[0].type",
         R"(expected each key once in an object, got "type" again)"},
        {"a data asset type given twice", Load::Data,
         R"({"type": "PaletteData", "fields": {}, "type": "LevelData"})", "levels/A.asset.json", "", "type",
         R"(expected each key once in an object, got "type" again)"},
        {"a field given twice", Load::Data, R"({"type": "LevelData", "fields": {"number": 1, "number": 2}})",
         "levels/A.asset.json", "", "fields.number",
         R"(expected each key once in an object, got "number" again)"},
        {"an object key given twice in a scene", Load::Scene,
         R"([{"name": "A"}, {"name": "B", "name": "C"}])", "scenes/Main.scene.json", "", "[1].name",
         R"(expected each key once in an object, got "name" again)"},
        {"a float beyond float range", Load::Template,
         R"({"name": "A", "components": [{"type": "Probe", "speed": 1e39}]})", "templates/A.template.json",
         "", "components[0].speed",
         "expected a number within float range (magnitude at most 3.4e38), got 1e+39"},
        {"a vector element beyond float range", Load::Template, R"({"name": "A", "position": [0, -4e38, 0]})",
         "templates/A.template.json", "", "position[1]",
         "expected a number within float range (magnitude at most 3.4e38), got -4e+38"},
        {"a number beyond double range", Load::Template, R"({"name": "A", "scale": [1, 1, 1e999]})",
         "templates/A.template.json", "", "scale[2]",
         "expected a number within the range of a double (magnitude below 1.8e308), got 1e999"},
    };
    // The checks on the error do not end the test when they fail, so the remaining rows still run
    // and each row reaches its cleanup.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Many rows write the same path with different text, so nothing kept from the previous row
        // may answer for this one.
        AssetDatabase::ClearCache();
        assets.Write(c.file, c.text);
        // The full relative path; the loads below take it without its suffix.
        const std::string rel = c.file;
        AssetError error;
        bool ok = false;
        // A new empty scene for each row, so that roots found after a failed build can only come
        // from that build.
        Scene& scene = engine.CreateEmptyScene("Test");
        if (c.load == Load::Template) {
            // 14 is the length of ".template.json": the 25 characters of
            // "templates/A.template.json" leave the 11 of "templates/A".
            ok = AssetDatabase::LoadTemplate(rel.substr(0, rel.size() - 14), &error) != nullptr;
        } else if (c.load == Load::Scene) {
            // The name is fixed here, so a scene row has to use scenes/Main.scene.json as its
            // file.
            ok = AssetDatabase::BuildScene(scene, "Main", &error);
            EXPECT_TRUE(scene.Roots().empty()) << "a failed build leaves nothing behind";
        } else {
            // 11 is the length of ".asset.json", so "levels/A.asset.json" becomes "levels/A".
            // LevelData is asked for even where the file declares another type, because those rows
            // must fail on the declaration first.
            ok = AssetDatabase::Load<LevelData>(rel.substr(0, rel.size() - 11), &error) != nullptr;
        }
        EXPECT_FALSE(ok);
        // An empty errorFile falls back to the file under test. The nested Broken row is the one
        // that sets it, since the fault is inside the inner template.
        const std::string errorFile = root + (c.errorFile[0] ? c.errorFile : c.file);
        EXPECT_EQ(error.file, errorFile);
        EXPECT_EQ(error.jsonPath, c.jsonPath);
        EXPECT_EQ(error.expected, c.expected);
        // Removes only what this row wrote. No row uses the path of a file from SetUp, so Soldier,
        // Broken and Warm stay available to later rows.
        std::filesystem::remove(assets.File(c.file));
    }
}

// Builds errors by hand, without any loading, to pin down the text format alone.
TEST_F(AssetErrorTest, MessageJoinsFileJsonPathAndExpectation) {
    EXPECT_EQ(
        (AssetError{"assets/templates/Enemy.template.json", "children[2].components[0].coverWalls[1]",
                    R"(expected a reference {"ref": ...})"})
            .Message(),
        R"(assets/templates/Enemy.template.json: children[2].components[0].coverWalls[1]: expected a reference {"ref": ...})");
    // With an empty JSON path its separator goes too, giving "a.json: expected" and not "a.json: :
    // expected".
    EXPECT_EQ((AssetError{"a.json", "", "expected valid JSON"}).Message(), "a.json: expected valid JSON");
}

// Loads the same bad template twice with no ClearCache in between. If the first failure left a
// prototype in the cache, the second call would return it instead of null.
TEST_F(AssetErrorTest, FailedTemplateLeavesNoPrototypeAndIsReportedAgain) {
    // The unknown type sits on a child, so the failure comes from below the root object and the
    // path has to lead down to it.
    assets.Write("templates/A.template.json",
                 R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})");
    // Two separate errors, so the second message cannot be a leftover from the first call.
    AssetError first, second;
    EXPECT_EQ(AssetDatabase::LoadTemplate("templates/A", &first), nullptr);
    EXPECT_EQ(AssetDatabase::LoadTemplate("templates/A", &second), nullptr);
    EXPECT_EQ(first.Message(), second.Message());
    EXPECT_EQ(first.jsonPath, "children[0].components[0].type");
}

// Follows CheckAll through three states of the folder: a broken file among good ones, all files
// good, and a file with a misspelled suffix.
TEST_F(AssetErrorTest, CheckAllStopsAtTheFirstBadFileInPathOrder) {
    // A valid scene that uses the Soldier template. It makes four files in all, in the order
    // palettes/Warm, scenes/Main, templates/Broken, templates/Soldier.
    assets.Write("scenes/Main.scene.json", R"([{"template": "templates/Soldier"}])");
    int checked = 0;
    AssetError error;
    EXPECT_FALSE(AssetDatabase::CheckAll(&error, &checked));
    // Soldier sorts after Broken, so the walk ends before reaching it.
    EXPECT_EQ(error.file, assets.File("templates/Broken.template.json"));
    EXPECT_EQ(checked, 2);  // palettes/Warm and scenes/Main come first

    // Leaves Warm, Main and Soldier, which are the three files counted below.
    std::filesystem::remove(assets.File("templates/Broken.template.json"));
    AssetDatabase::ClearCache();
    EXPECT_TRUE(AssetDatabase::CheckAll(&error, &checked)) << error.Message();
    // The same variable held 2 before this call. Getting 3 and not 5 shows that the count starts
    // afresh on each call.
    EXPECT_EQ(checked, 3);

    // The name ends in ".templat.json", which matches no asset kind. Such a file must fail the
    // check, or a typing mistake would leave an asset silently unchecked.
    assets.Write("templates/Typo.templat.json", "{}");
    AssetDatabase::ClearCache();
    EXPECT_FALSE(AssetDatabase::CheckAll(&error, &checked));
    EXPECT_EQ(error.file, assets.File("templates/Typo.templat.json"));
}

}  // namespace
}  // namespace ks::test
