// Templates with nested template instances, overrides, internal references and asset references load,
// instantiate with the right poses, and every reference points inside its own copy.
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Stores small template and level files, loads them through AssetDatabase and checks the copies
// that Instantiate makes: their poses, overrides and the objects their references reach. A loaded
// template stays dormant, while a copy is live, and its Probe records what it found when it woke.
// The tests that instantiate or build objects create a scene first. Later tests turn to copies of
// live objects, to whole scenes, and to how assets are listed, shared and reported when absent.
// Poses pass through quaternion arithmetic, so they are compared within this tolerance and not for
// equality.
constexpr float kEps = 1e-4f;

// Checks each axis on its own, so a failure shows which one is off. It also serves for Euler
// angles and does no wrapping: 0 and 360 count as different.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
    EXPECT_NEAR(actual.z, expected.z, kEps);
}

class TemplateInstantiateTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // The off-origin position and the quarter turn are there on purpose. With an identity
        // pose, a nested copy that lost its template's pose, or combined it wrongly, would look
        // right.
        assets.Write("templates/Soldier.template.json", R"({
            "name": "Soldier",
            "position": [0, 0, 5],
            "rotation": [0, 90, 0],
            "components": [{"type": "Soldier", "health": 50, "cover": {"ref": "Cover"}}],
            "children": [{"name": "Cover", "position": [1, 0, 0]}]
        })");
        assets.Write("levels/One.asset.json",
                     R"({"type": "LevelData", "fields": {"title": "One", "number": 1}})");
        // Alpha and Bravo use the same template but change different things: Alpha its position
        // and its health through the base name Unit, Bravo its faction and cover through the
        // concrete name Soldier. A value leaking from one to the other would show.
        assets.Write("templates/Squad.template.json", R"({
            "name": "Squad",
            "components": [{
                "type": "Probe",
                "target": {"ref": "Alpha"},
                "anchor": {"ref": "Alpha/Cover"},
                "marker": {"ref": "Flag"},
                "probe": {"ref": "Flag"},
                "prefab": {"asset": "templates/Soldier"},
                "level": {"asset": "levels/One"},
                "loots": [{"count": 2, "spot": {"ref": "Bravo"}}],
                "points": [{"ref": "Flag"}, {"ref": ""}]
            }],
            "children": [
                {"template": "templates/Soldier", "name": "Alpha", "position": [2, 0, 0],
                 "override": {"Unit": {"health": 75}}},
                {"template": "templates/Soldier", "name": "Bravo",
                 "override": {"Soldier": {"faction": "Red", "cover": {"ref": "Flag"}}}},
                {"name": "Flag", "components": [{"type": "Marker", "id": 7}]}
            ]
        })");
    }

    Engine engine;
};

TEST_F(TemplateInstantiateTest, NestedInstancesOverridesAndReferencesResolveInEachCopy) {
    Scene& scene = engine.CreateEmptyScene("Test");
    AssetError error;
    const Template* squad = AssetDatabase::LoadTemplate("templates/Squad", &error);
    ASSERT_NE(squad, nullptr) << error.Message();
    EXPECT_TRUE(squad->Root().IsDormant());

    GameObject& holder = scene.CreateGameObject("Holder");
    // Moving the parent off the origin makes world and local positions differ, so mixing them up
    // can't go unnoticed.
    holder.transform().SetPosition({10, 0, 0});
    // Two copies of one template under one parent: a reference that still led to the template, or
    // to the other copy, would fail the pointer checks in the loop.
    GameObject& first = Instantiate(*squad, &holder.transform());
    GameObject& second = Instantiate(*squad, &holder.transform());

    for (GameObject* copy : {&first, &second}) {
        SCOPED_TRACE(copy == &first ? "first copy" : "second copy");
        EXPECT_EQ(copy->Name(), "Squad(Clone)");
        EXPECT_EQ(copy->transform().Parent(), &holder.transform());
        EXPECT_FALSE(copy->IsDormant());

        GameObject* alpha = &copy->transform().Find("Alpha")->gameObject();
        GameObject* bravo = &copy->transform().Find("Bravo")->gameObject();
        GameObject* flag = &copy->transform().Find("Flag")->gameObject();
        ASSERT_TRUE(alpha && bravo && flag);
        auto* alphaSoldier = alpha->GetComponent<Soldier>();
        auto* bravoSoldier = bravo->GetComponent<Soldier>();
        ASSERT_TRUE(alphaSoldier && bravoSoldier);

        // Nested instances keep their template's local pose unless the file changes it.
        ExpectNear(alpha->transform().LocalPosition(), {2, 0, 0});
        ExpectNear(bravo->transform().LocalPosition(), {0, 0, 5});
        ExpectNear(bravo->transform().LocalEulerAngles(), {0, 90, 0});
        // Traced through the parents: Holder is at (10, 0, 0) and Squad adds nothing, so Alpha at
        // local (2, 0, 0) lands on (12, 0, 0). Its template's 90 degree turn takes Cover's offset
        // (1, 0, 0) to (0, 0, -1), which gives (12, 0, -1).
        ExpectNear(alpha->transform().Find("Cover")->Position(), {12, 0, -1});

        // Overrides by base name and by concrete name; the rest comes from the template.
        EXPECT_EQ(alphaSoldier->health, 75);
        EXPECT_EQ(alphaSoldier->faction, Faction::Blue);
        // Bravo's override block for Soldier leaves health out, so naming the component must not
        // reset its other fields to the type's defaults.
        EXPECT_EQ(bravoSoldier->health, 50);
        EXPECT_EQ(bravoSoldier->faction, Faction::Red);

        // References inside the nested template point to this copy's own objects...
        EXPECT_EQ(alphaSoldier->cover.Get(), alpha->transform().Find("Cover"));
        // ...and an override's reference is relative to the outer file.
        EXPECT_EQ(bravoSoldier->cover.Get(), &flag->transform());

        auto* probe = copy->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->target.Get(), alpha);
        EXPECT_EQ(probe->anchor.Get(), alpha->transform().Find("Cover"));
        EXPECT_EQ(probe->marker.Get(), flag->GetComponent<Marker>());
        // Reaches the Marker on Flag through Value(), which returns the id 7 given in the file.
        ASSERT_NE(probe->probe.Get(), nullptr);
        EXPECT_EQ(probe->probe->Value(), 7);
        ASSERT_EQ(probe->points.size(), 2u);
        EXPECT_EQ(probe->points[0].Get(), &flag->transform());
        EXPECT_EQ(probe->points[1].Get(), &copy->transform());
        ASSERT_EQ(probe->loots.size(), 1u);
        EXPECT_EQ(probe->loots[0].count, 2);
        EXPECT_EQ(probe->loots[0].spot.Get(), &bravo->transform());
        // Awake must run after the references are filled in, and only once for each copy.
        EXPECT_TRUE(probe->awakeSawAnchor);
        EXPECT_EQ(probe->awakeCount, 1);

        // Asset references load on first use and are shared.
        ASSERT_TRUE(probe->prefab);
        // Pointer equality, not equal content: the reference and a direct load have to share one
        // template object.
        EXPECT_EQ(probe->prefab.Get(), AssetDatabase::LoadTemplate("templates/Soldier"));
        ASSERT_TRUE(probe->level);
        EXPECT_EQ(probe->level->title, "One");
    }
    EXPECT_NE(first.GetComponent<Probe>()->target.Get(), second.GetComponent<Probe>()->target.Get());
}

TEST_F(TemplateInstantiateTest, RootPlacementFollowsTheOverloadUsed) {
    engine.CreateEmptyScene("Test");
    const Template* soldier = AssetDatabase::LoadTemplate("templates/Soldier");
    ASSERT_NE(soldier, nullptr);

    // At the scene root the template's own pose becomes the world pose.
    GameObject& atRoot = Instantiate(*soldier);
    EXPECT_EQ(atRoot.transform().Parent(), nullptr);
    ExpectNear(atRoot.transform().Position(), {0, 0, 5});
    ExpectNear(atRoot.transform().EulerAngles(), {0, 90, 0});

    // With an explicit pose it goes exactly there, under the parent.
    GameObject& parent = atRoot;
    // The parent sits at (0, 0, 5) and is turned by 90 degrees. Were the pose taken as local, the
    // copy would end up at (5, 4, 2) facing 270 degrees, so the checks below prove that the
    // arguments are world values.
    GameObject& placed =
        Instantiate(*soldier, Vector3{3, 4, 5}, Quaternion::Euler(0, 180, 0), &parent.transform());
    EXPECT_EQ(placed.transform().Parent(), &parent.transform());
    ExpectNear(placed.transform().Position(), {3, 4, 5});
    ExpectNear(placed.transform().EulerAngles(), {0, 180, 0});
}

TEST_F(TemplateInstantiateTest, CopyOfALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    Scene& scene = engine.CreateEmptyScene("Test");
    // Lies outside the copied subtree, so a reference to it has no counterpart in the copy and
    // must stay as it is.
    GameObject& outside = scene.CreateGameObject("Outside");
    GameObject& original = scene.CreateGameObject("Original");
    original.transform().SetPosition({1, 2, 3});
    GameObject& child = scene.CreateGameObject("Child", &original.transform());
    auto& marker = child.AddComponent<Marker>();
    marker.id = 4;
    auto& probe = original.AddComponent<Probe>();
    probe.anchor = &child.transform();
    probe.marker = &marker;
    probe.target = &outside;
    // A reference inside a nested record, to show that remapping goes deeper than the component's
    // direct fields.
    probe.loot.spot = &child.transform();
    probe.count = 9;
    probe.SetEnabled(false);

    GameObject& copy = Instantiate(original);
    EXPECT_EQ(copy.Name(), "Original(Clone)");
    ExpectNear(copy.transform().Position(), {1, 2, 3});
    auto* copied = copy.GetComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    Transform* copiedChild = copy.transform().Find("Child");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(copied->count, 9);
    EXPECT_FALSE(copied->Enabled());
    EXPECT_EQ(copied->anchor.Get(), copiedChild);
    // A reference to a component is mapped to the matching component on the copied child, just as
    // a Transform reference is mapped to the copied Transform.
    EXPECT_EQ(copied->marker.Get(), copiedChild->gameObject().GetComponent<Marker>());
    EXPECT_EQ(copied->loot.spot.Get(), copiedChild);
    EXPECT_EQ(copied->target.Get(), &outside);
    EXPECT_EQ(copiedChild->gameObject().GetComponent<Marker>()->id, 4);
    // The original is untouched.
    EXPECT_EQ(probe.anchor.Get(), &child.transform());
}

TEST_F(TemplateInstantiateTest, SceneBuildResolvesBeforeAnyAwakeAndWakesRootsInOrder) {
    Scene& scene = engine.CreateEmptyScene("Main");
    AssetError error;
    // First refers to an object below Second, which comes later in the file, so references can be
    // resolved only after all roots exist. The path also leads through an inactive root and into a
    // template instance, and neither may block the lookup.
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(scene, R"([
        {"name": "First", "components": [{"type": "Probe", "anchor": {"ref": "Second/Squad/Alpha"}}]},
        {"name": "Second", "active": false, "children": [{"template": "templates/Squad", "name": "Squad"}]}
    ])",
                                                  "Main.scene.json", &error))
        << error.Message();
    ASSERT_EQ(scene.Roots().size(), 2u);
    auto* probe = scene.Find("First")->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    // Set by First's Probe as it woke. Waking each root right after building it would leave the
    // anchor unresolved at that moment.
    EXPECT_TRUE(probe->awakeSawAnchor);
    EXPECT_EQ(probe->anchor.Get(), &scene.Find("Second/Squad/Alpha")->transform());
    // The inactive root's components stay asleep.
    EXPECT_EQ(scene.Find("Second/Squad")->GetComponent<Probe>()->awakeCount, 0);
}

TEST_F(TemplateInstantiateTest, LoadAllListsOneTypeSortedByPath) {
    assets.Write("levels/Two.asset.json", R"({"type": "LevelData", "fields": {"number": 2}})");
    assets.Write("levels/deep/Three.asset.json", R"({"type": "LevelData", "fields": {"number": 3}})");
    // Another data asset type in the same folder, which the listing for LevelData has to pass
    // over.
    assets.Write("levels/Colors.asset.json", R"({"type": "PaletteData", "fields": {}})");
    const std::vector<AssetRef<LevelData>> levels = AssetDatabase::LoadAll<LevelData>("levels");
    std::vector<std::string> paths;
    for (const auto& level : levels) paths.push_back(level.Path());
    // Subfolders are included, and the order is case-sensitive: uppercase letters sort before
    // lowercase ones, so "Two" comes before "deep". The first entry comes from SetUp.
    EXPECT_EQ(paths, (std::vector<std::string>{"levels/One", "levels/Two", "levels/deep/Three"}));
    ASSERT_TRUE(levels[2]);
    EXPECT_EQ(levels[2]->number, 3);
    EXPECT_EQ(levels[2].Name(), "Three");
    // Cached: every reference to the asset sees the same object, including run-time changes.
    levels[2].GetMutable()->number = 30;
    // A new reference built from the path alone sees 30 and not the 3 stored in the file, so it
    // didn't load a second object.
    EXPECT_EQ(AssetRef<LevelData>("levels/deep/Three")->number, 30);
}

TEST_F(TemplateInstantiateTest, BrokenAssetReferenceLoadsAsNoneAndLogsOnce) {
    LogCapture log;
    AssetRef<LevelData> missing("levels/Missing");
    // This check and the Get() below both need the absent asset. The count at the end shows that
    // the failed load is remembered and not reported a second time.
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
    int errors = 0;
    // The comparison adds 1 or 0, so lines of other levels don't count.
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace ks::test
