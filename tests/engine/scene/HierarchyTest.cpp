// Transforms in a hierarchy, re-parenting, sibling order and the lookups.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Builds small object trees in an empty scene and checks what transforms, activity and lookups
// report once the tree changes. The marker types overlap on purpose: a search for the base must
// also find derived components, and a search for the plain interface must find a component that
// merely implements it. Expected orders are those of a depth-first walk, parent before children
// and siblings in their current order, so moving a node changes the results without touching any
// component.
struct Marker : Component {};
struct OtherMarker : Marker {};
// Not a Component, so a lookup or handle of this type has to reach the object through the
// component that implements it.
struct Speaker {
    virtual ~Speaker() = default;
};
struct SpeakingMarker : Marker, Speaker {};

class HierarchyTest : public testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("T");
};

TEST_F(HierarchyTest, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject& kept = scene.CreateGameObject("Kept");
    kept.transform().SetPosition({1, 2, 3});
    // Keeping the world pose means new local values: undoing the parent's offset, turn and scale
    // gives local position (-1.5, 1, -4.5) and local scale 0.5, which the parent's scale of 2
    // brings back to 1.
    kept.transform().SetParent(&parent.transform(), true);
    EXPECT_TRUE(ApproxEqual(kept.transform().Position(), {1, 2, 3}));
    EXPECT_TRUE(ApproxEqual(kept.transform().LossyScale(), {1, 1, 1}));

    GameObject& local = scene.CreateGameObject("Local");
    local.transform().SetPosition({0, 0, 1});
    // With false the local values stay as they were and are now read relative to the parent, so
    // the object moves in the world.
    local.transform().SetParent(&parent.transform(), false);
    EXPECT_TRUE(ApproxEqual(local.transform().LocalPosition(), {0, 0, 1}));
    // Local (0,0,1) scaled by 2 and turned +90 about up lands on +x of the parent.
    EXPECT_TRUE(ApproxEqual(local.transform().Position(), {12, 0, 0}));
    // The local rotation is still identity, so the object faces where the parent's turn points +z;
    // the scale does not lengthen a direction.
    EXPECT_TRUE(ApproxEqual(local.transform().Forward(), {1, 0, 0}));
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    GameObject& off = scene.CreateGameObject("Off");
    off.SetActive(false);
    GameObject& child = scene.CreateGameObject("Child");
    // The child's own flag is not changed; its state in the hierarchy also depends on its
    // ancestors, and so it comes back once the child is a root again.
    child.transform().SetParent(&off.transform());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.transform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(HierarchyTest, SiblingOrderAndPaths) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& a = scene.CreateGameObject("A", &root.transform());
    GameObject& b = scene.CreateGameObject("B", &root.transform());
    GameObject& c = scene.CreateGameObject("C", &b.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    // B moves from index 1 to 0 and pushes A from 0 to 1.
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root.transform().Find("B/C"), &c.transform());
    EXPECT_EQ(root.transform().Find("C"), nullptr) << "Find looks at direct children";
    // The scene's lookup takes a full path from a root or a bare name at any depth, unlike the
    // transform's lookup, which starts below itself and goes deeper only by path.
    EXPECT_EQ(scene.Find("Root/B/C"), &c);
    EXPECT_EQ(scene.Find("C"), &c);
    EXPECT_EQ(c.transform().Path(), "Root/B/C");
}

TEST_F(HierarchyTest, FindByNameTakesTheFirstInHierarchyOrder) {
    // Root1 (A (X), X), Root2 (X): the X deep under A comes before its shallower namesakes.
    GameObject& root1 = scene.CreateGameObject("Root1");
    GameObject& a = scene.CreateGameObject("A", &root1.transform());
    GameObject& deep = scene.CreateGameObject("X", &a.transform());
    GameObject& shallow = scene.CreateGameObject("X", &root1.transform());
    GameObject& root2 = scene.CreateGameObject("Root2");
    GameObject& last = scene.CreateGameObject("X", &root2.transform());
    EXPECT_EQ(scene.Find("X"), &deep);
    EXPECT_EQ(scene.FindAll("X"), (std::vector<GameObject*>{&deep, &shallow, &last}));
    EXPECT_EQ(scene.Find("Root2"), &root2) << "a root is found by name too";
    EXPECT_EQ(scene.Find("Nope"), nullptr);
    // Moving A takes the deep X along, to a place after Root2's own X. The X directly under Root1
    // is now met first.
    a.transform().SetParent(&root2.transform());  // Root1 (X), Root2 (X, A (X))
    EXPECT_EQ(scene.Find("X"), &shallow);
}

TEST_F(HierarchyTest, ComesBeforeIsTheOrderOfAWalk) {
    // Root1 (A (A1, A2), B (B1)), Root2 (C): a walk visits Root1 A A1 A2 B B1 Root2 C.
    GameObject& root1 = scene.CreateGameObject("Root1");
    GameObject& a = scene.CreateGameObject("A", &root1.transform());
    GameObject& a1 = scene.CreateGameObject("A1", &a.transform());
    GameObject& a2 = scene.CreateGameObject("A2", &a.transform());
    GameObject& b = scene.CreateGameObject("B", &root1.transform());
    GameObject& b1 = scene.CreateGameObject("B1", &b.transform());
    GameObject& root2 = scene.CreateGameObject("Root2");
    GameObject& c = scene.CreateGameObject("C", &root2.transform());
    const std::vector<GameObject*> walk = {&root1, &a, &a1, &a2, &b, &b1, &root2, &c};
    // Checks all 64 ordered pairs. The order is strict, so an object does not come before itself
    // (i == j gives false), and an ancestor comes before its descendants.
    for (size_t i = 0; i < walk.size(); ++i)
        for (size_t j = 0; j < walk.size(); ++j) {
            SCOPED_TRACE(walk[i]->Name() + " before " + walk[j]->Name());
            EXPECT_EQ(walk[i]->transform().ComesBefore(walk[j]->transform()), i < j);
        }
    // The walk is now Root1 B B1 A A1 A2, so B1 passes A2 although neither changed its own sibling
    // index.
    b.transform().SetAsFirstSibling();
    EXPECT_TRUE(b1.transform().ComesBefore(a2.transform())) << "a reordered sibling takes its subtree along";
    root2.transform().SetAsFirstSibling();
    EXPECT_TRUE(c.transform().ComesBefore(a.transform())) << "roots in the scene's order";
}

TEST_F(HierarchyTest, LookupsFollowHierarchyOrderAndSkipInactiveUnlessAsked) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& a = scene.CreateGameObject("A", &root.transform());
    GameObject& a1 = scene.CreateGameObject("A1", &a.transform());
    GameObject& b = scene.CreateGameObject("B", &root.transform());
    // Components are added in the order A1, B, A, which differs from the hierarchy order A, A1, B.
    // The results below can therefore not come from creation order.
    Marker& ma1 = a1.AddComponent<Marker>();
    OtherMarker& mb = b.AddComponent<OtherMarker>();
    SpeakingMarker& sa = a.AddComponent<SpeakingMarker>();

    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&sa, &ma1, &mb}));
    EXPECT_EQ(root.GetComponentInChildren<Speaker>(), static_cast<Speaker*>(&sa));
    // A1's own component is a Marker but no Speaker, so the search goes on to its parent. The cast
    // matters because the interface is a second base and may lie at another address than the
    // component.
    EXPECT_EQ(a1.GetComponentInParent<Speaker>(), static_cast<Speaker*>(&sa));
    EXPECT_EQ(scene.FindFirstObjectOfType<OtherMarker>(), &mb);

    // Switching A off hides A1 with it, which leaves only B's component unless inactive objects
    // are asked for.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&mb}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 3u);
    // The last marker on an active object is now disabled, and those on A and A1 are still
    // inactive, so no candidate is left.
    mb.SetEnabled(false);
    EXPECT_EQ(scene.FindFirstObjectOfType<Marker>(), nullptr) << "first active and enabled only";
}

TEST_F(HierarchyTest, RefToAnInterfaceReadsAsGoneWithItsObject) {
    GameObject& object = scene.CreateGameObject("S");
    // The handle is made from the interface pointer alone, yet it must notice that the object
    // behind it was destroyed.
    Ref<Speaker> speaker(static_cast<Speaker*>(&object.AddComponent<SpeakingMarker>()));
    EXPECT_TRUE(speaker);
    scene.DestroyImmediate(object);
    EXPECT_FALSE(speaker);
}

}  // namespace
}  // namespace ks
