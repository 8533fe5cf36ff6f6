// Component copy between two models of the same shape: settings are copied, references into the source
// model follow to the same place in the target model, references elsewhere are kept.
#include <gtest/gtest.h>

#include "engine/assets/AssetWriter.h"
#include "engine/assets/ComponentCopy.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Builds small transform trees, fills a Probe in one of them, copies it onto a fresh component
// elsewhere with CopyComponentFields and compares the resulting pointers. Model makes the common
// Hips/Spine tree and At finds objects in it by path, so a test can name the source object and its
// counterpart the same way. The copied component's own place in the tree decides which objects
// count as the source and target model, so the trees must be complete before the copy runs. The
// table-driven test builds its trees by hand, because it varies the parents and the depth.
class ComponentCopyTest : public AssetTest {
protected:
    // Model/Hips/Spine with a Marker on Hips (two, so the index matters) and one on Spine.
    GameObject& Model(const std::string& name, Transform* parent = nullptr) {
        GameObject& root = scene.CreateGameObject(name, parent);
        GameObject& hips = scene.CreateGameObject("Hips", &root.transform());
        GameObject& spine = scene.CreateGameObject("Spine", &hips.transform());
        // The ids differ so that a wrong index shows: on Hips, GetComponents<Marker>()[0] has id 1
        // and [1] has id 2.
        hips.AddComponent<Marker>().id = 1;
        hips.AddComponent<Marker>().id = 2;
        spine.AddComponent<Marker>().id = 3;
        return root;
    }
    // The path starts below root and leaves out root's own name, as in "Hips/Spine". It must
    // exist, since the result of Find is dereferenced at once.
    static GameObject& At(GameObject& root, const char* path) {
        return root.transform().Find(path)->gameObject();
    }

    Engine engine;
    // Declared after engine because members are initialised in declaration order and this
    // initialiser calls into engine.
    Scene& scene = engine.CreateEmptyScene("Test");
};

TEST_F(ComponentCopyTest, ReferencesIntoTheSourceModelFollowToTheTargetModel) {
    GameObject& world = scene.CreateGameObject("World");
    GameObject& source = Model("Source");
    GameObject& target = Model("Target");
    GameObject& sourceSpine = At(source, "Hips/Spine");
    GameObject& sourceHips = At(source, "Hips");
    auto& from = sourceSpine.AddComponent<Probe>();
    from.count = 4;
    from.target = &sourceHips;
    from.anchor = &sourceHips.transform();
    // Index 1 rather than 0, so a copy that takes the first Marker it finds on the target's Hips
    // fails the check below.
    from.marker = sourceHips.GetComponents<Marker>()[1];
    from.probe = sourceHips.GetComponents<Marker>()[1];
    // A reference inside a nested record, and to the model's root itself; it has to arrive at the
    // target's root.
    from.loot.spot = &source.transform();
    // One entry inside the source model and one outside it, so the list shows that the decision is
    // made per element.
    from.points = {&sourceSpine.transform(), &world.transform()};
    auto& to = At(target, "Hips/Spine").AddComponent<Probe>();

    ASSERT_TRUE(CopyComponentFields(from, to));
    GameObject& targetHips = At(target, "Hips");
    EXPECT_EQ(to.count, 4);
    EXPECT_EQ(to.target.Get(), &targetHips);
    EXPECT_EQ(to.anchor.Get(), &targetHips.transform());
    EXPECT_EQ(to.marker.Get(), targetHips.GetComponents<Marker>()[1]) << "same type, same index";
    // An assertion, not an expectation, because the next line dereferences the pointer. The
    // expected 2 is the id Model gives the second Marker on Hips.
    ASSERT_NE(to.probe.Get(), nullptr);
    EXPECT_EQ(to.probe->Value(), 2);
    EXPECT_EQ(to.loot.spot.Get(), &target.transform());
    ASSERT_EQ(to.points.size(), 2u);
    EXPECT_EQ(to.points[0].Get(), &At(target, "Hips/Spine").transform());
    EXPECT_EQ(to.points[1].Get(), &world.transform()) << "a reference outside the model is kept";
    // The source is untouched.
    EXPECT_EQ(from.target.Get(), &sourceHips);

    // Saved with its model, the copy keeps its references (a reference to the source model was null).
    const std::string written = AssetWriter::WriteHierarchy(target);
    // References are written relative to the saved root, so the target's Hips reads "Hips" and not
    // "Target/Hips". The second Marker is also expected as its object's path alone, without an
    // index.
    EXPECT_NE(written.find(R"("target": {"ref": "Hips"})"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("marker": {"ref": "Hips"})"), std::string::npos) << written;
}

TEST_F(ComponentCopyTest, ModelsAreMatchedByTheNamesAboveTheCopiedObjects) {
    struct Case {
        const char* name;
        bool siblings;               // both models under one parent, with one name (pooled clones)
        const char* targetAt;        // where the copy goes in the target model
        const char* expectedTarget;  // where the copied Hips reference lands, relative to the target model
    };
    // Names are compared upwards from the copied objects. In the first case Spine and Hips agree
    // and Source/Target differ, so those two are the models. In the flat case Spine agrees, but
    // the next names are Hips and Target; that pair is matched, and a reference to Hips therefore
    // lands on Target itself.
    const std::vector<Case> cases = {
        {"separate roots", false, "Hips/Spine", "Hips"},
        {"same-named siblings", true, "Hips/Spine", "Hips"},
        {"flatter target: the nearest differing names are the roots", false, "Spine", ""},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so that objects with the same names from an earlier case
        // cannot take part in the match.
        Scene& s = engine.CreateEmptyScene(c.name);
        GameObject* parent = c.siblings ? &s.CreateGameObject("Wave") : nullptr;
        GameObject& source =
            s.CreateGameObject(c.siblings ? "Enemy" : "Source", parent ? &parent->transform() : nullptr);
        GameObject& hips = s.CreateGameObject("Hips", &source.transform());
        GameObject& spine = s.CreateGameObject("Spine", &hips.transform());
        GameObject& target =
            s.CreateGameObject(c.siblings ? "Enemy" : "Target", parent ? &parent->transform() : nullptr);
        GameObject& targetHips = s.CreateGameObject("Hips", &target.transform());
        GameObject& targetSpine = s.CreateGameObject("Spine", &targetHips.transform());
        GameObject* flatSpine = nullptr;
        // The flat case puts a second Spine directly under the target and renames the deeper one,
        // leaving a single Spine in the target model.
        if (std::string(c.targetAt) == "Spine") {
            flatSpine = &s.CreateGameObject("Spine", &target.transform());
            targetSpine.SetName("Other");
        }
        auto& from = spine.AddComponent<Probe>();
        from.target = &hips;
        auto& to = (flatSpine ? *flatSpine : targetSpine).AddComponent<Probe>();
        ASSERT_TRUE(CopyComponentFields(from, to)) << c.name;
        // An empty path stands for the target model itself, so it is handled here and not passed
        // to Find.
        GameObject* expected = std::string(c.expectedTarget).empty()
                                   ? &target
                                   : &target.transform().Find(c.expectedTarget)->gameObject();
        EXPECT_EQ(to.target.Get(), expected) << c.name;
    }
}

TEST_F(ComponentCopyTest, AMissingCounterpartLeavesTheReferenceEmptyAndSaysSo) {
    GameObject& source = Model("Source");
    // Built by hand instead of with Model: Hips and Spine exist but carry no Marker, so the
    // transform reference has a counterpart and the Marker reference has none.
    GameObject& target = scene.CreateGameObject("Target");
    GameObject& targetHips = scene.CreateGameObject("Hips", &target.transform());
    GameObject& targetSpine = scene.CreateGameObject("Spine", &targetHips.transform());
    auto& from = At(source, "Hips/Spine").AddComponent<Probe>();
    from.marker = At(source, "Hips").GetComponent<Marker>();
    from.anchor = &At(source, "Hips").transform();
    auto& to = targetSpine.AddComponent<Probe>();

    // Must be alive before the copy runs, because the warning is logged during it.
    LogCapture log;
    // A reference without a counterpart does not fail the copy: the result is still true, and the
    // warning is the only sign.
    ASSERT_TRUE(CopyComponentFields(from, to));
    EXPECT_EQ(to.marker.Get(), nullptr) << "never the source model's marker";
    EXPECT_EQ(to.anchor.Get(), &targetHips.transform());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "CopyComponent: \"Target/Hips\" has no Marker like \"Source/Hips\"; the copied "
                             "reference is left empty"));
}

TEST_F(ComponentCopyTest, CopyCopiesEveryFieldButNotTheEnabledFlagAndRefusesOtherTypes) {
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    auto& from = a.AddComponent<Probe>();
    auto& to = b.AddComponent<Probe>();
    from.count = 5;
    from.names = {"x"};
    // Points outside A, in fact at the object that receives the copy, and is expected to come
    // through unchanged.
    from.anchor = &b.transform();
    from.loot.numbers = {1, 2};
    // Set on the target only, so copying the flag along with the fields would overwrite it and
    // fail the check below.
    to.SetEnabled(false);
    ASSERT_TRUE(CopyComponentFields(from, to));
    EXPECT_EQ(to.count, 5);
    EXPECT_EQ(to.names, std::vector<std::string>{"x"});
    EXPECT_EQ(to.anchor.Get(), &b.transform());
    EXPECT_EQ(to.loot.numbers, (std::vector<int>{1, 2}));
    EXPECT_FALSE(to.Enabled());
    // Source and target must have the same component type; a Probe copied to a Marker returns
    // false.
    EXPECT_FALSE(CopyComponentFields(from, a.AddComponent<Marker>()));
}

}  // namespace
}  // namespace ks::test
