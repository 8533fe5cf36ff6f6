// The fourteen enemy models of the template registry: stored animated with their ragdoll exactly as the
// ragdoll command builds it on the bare humanoid (so a rebuild after a skeleton change reproduces them),
// the weapon mounts found, each faction and type a look of its own, the boss bigger, the bomber carrying
// explosives, and the armoured types wearing armour with a broken piece.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/SceneObjectExtension.h"
#include "enemies/BodyArmor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ShapeRenderer.h"
#include "player/AnimationController.h"
#include "pools/PrefabManager.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollAuthoring.h"
#include "ragdoll/RagdollController.h"
#include "ragdoll/RagdollCreator.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Compares enemy models by turning what they carry into text. SetUp flattens the registry's groups
// into a list with one entry per prefab, and each test walks that list. The ragdoll test builds a
// ragdoll on a separately loaded humanoid, then expects each stored model to give the same text
// per bone and the same controller lists. The look test gathers one text per model in a set, where
// a repeat shows as a refused insert. Floats enter these texts in hexadecimal form, so values must
// agree to the last bit.
std::string Exact(float v) {
    char buffer[32];
    // %a loses nothing: 0.1f prints as 0x1.99999ap-4, where a rounded decimal could make two
    // neighbouring floats read the same. Zero and minus zero print differently, so they count as a
    // difference here.
    std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
    return buffer;
}
std::string Exact(const Vector3& v) {
    return Exact(v.x) + "," + Exact(v.y) + "," + Exact(v.z);
}
std::string Limit(const SoftJointLimit& l) {
    return Exact(l.limit) + "/" + Exact(l.bounciness) + "/" + Exact(l.contactDistance);
}

// Everything the ragdoll puts on a bone, spelled out exactly.
std::string RagdollOf(const GameObject& bone) {
    // The kinds of component are written in a fixed order, and components of one kind in the order
    // GetComponents gives them. A bone that is found but carries none of them yields an empty
    // text.
    std::string out;
    for (const BodyPart* part : bone.GetComponents<BodyPart>())
        out += "part " + std::string(EnumName(part->bodyPartType)) + ";";
    for (const Rigidbody* body : bone.GetComponents<Rigidbody>())
        out += "body " + Exact(body->mass) + (body->isKinematic ? " kinematic" : " dynamic") + ";";
    for (const auto* box : bone.GetComponents<BoxCollider>())
        out += "box " + Exact(box->center) + " " + Exact(box->size) + (box->Enabled() ? "" : " off") + ";";
    for (const auto* capsule : bone.GetComponents<CapsuleCollider>())
        out += "capsule " + Exact(capsule->center) + " " + Exact(capsule->radius) + " " +
               Exact(capsule->height) + (capsule->Enabled() ? "" : " off") + ";";
    for (const auto* sphere : bone.GetComponents<SphereCollider>())
        out += "sphere " + Exact(sphere->center) + " " + Exact(sphere->radius) +
               (sphere->Enabled() ? "" : " off") + ";";
    // The connected body is written by name because the built ragdoll and a stored model are
    // separate object trees, whose pointers can't match.
    for (const CharacterJoint* joint : bone.GetComponents<CharacterJoint>())
        out += "joint to " + (joint->connectedBody ? joint->connectedBody->Name() : std::string("none")) +
               " " + Exact(joint->anchor) + " " + Exact(joint->connectedAnchor) + " " +
               Limit(joint->lowTwistLimit) + " " + Limit(joint->highTwistLimit) + " " +
               Limit(joint->swing1Limit) + " " + Limit(joint->swing2Limit) + " " +
               Exact(joint->twistLimitSpring.spring) + " " + Exact(joint->swingLimitSpring.spring) + ";";
    return out;
}

// A bone that isn't found gets no entry at all, so the size of the map tells how many of the
// default bones the model has.
std::map<std::string, std::string> RagdollByBone(const GameObject& root) {
    std::map<std::string, std::string> out;
    for (const std::string& bone : RagdollCreator::DefaultBones())
        if (const Transform* t = SceneObjectExtension::FindDeepChild(root.transform(), bone))
            out[bone] = RagdollOf(t->gameObject());
    return out;
}

// The controller's lists, by object name.
std::string ListsOf(const RagdollController& controller) {
    // The lists are written in their stored order, so the same bodies in another order count as a
    // difference. The animator is only noted as present or absent; the ragdoll test checks
    // separately that it is the model's own.
    std::string out = controller.animator ? "animator;" : "no animator;";
    for (const Ref<Rigidbody>& b : controller.rigidbodies)
        out += "b " + (b ? b->Name() : std::string("gone")) + ";";
    for (const Ref<Collider>& c : controller.colliders)
        out += "c " + (c ? c->Name() : std::string("gone")) + ";";
    return out;
}

// Every shape of a model, colour and size, as one text: two models that read alike look alike.
std::string LookOf(const Transform& t) {
    // Depth first, an object's own shapes before those of its children, so the hierarchy and the
    // order of children are part of the result.
    std::string out;
    for (const ShapeRenderer* shape : t.gameObject().GetComponents<ShapeRenderer>())
        out += t.Name() + ":" + Exact(shape->size) + ":" + Exact(shape->color.r) + Exact(shape->color.g) +
               Exact(shape->color.b) + ";";
    for (const Transform* child : t.Children()) out += LookOf(*child);
    return out;
}

// One prefab of the registry with the group it came from. The name is only a label for failure
// messages, and the model isn't owned and may be null, which is why the tests check it before use.
struct Entry {
    std::string name;
    EnemySpawnGroupType group;
    EnemySpawnType type;
    const Template* model;
};

class EnemyModelsTest : public test::GameTest {
protected:
    void SetUp() override {
        AssetError error;
        registry = AssetDatabase::Load<PrefabManager>("managers/PrefabManager", &error);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
        // registry and the entries without checking the load again.
        ASSERT_NE(registry, nullptr) << error.Message();
        for (const EnemyGroups& group : registry->enemyGroups)
            for (const EnemyPrefab& prefab : group.enemyPrefabs)
                entries.push_back(
                    {std::string(EnumName(group.type)) + " " + std::string(EnumName(prefab.enemyType)),
                     group.type, prefab.enemyType, prefab.enemyPrefab.Get()});
    }
    const PrefabManager* registry = nullptr;
    std::vector<Entry> entries;
};

TEST_F(EnemyModelsTest, EveryFactionHasAModelOfEveryType) {
    // The set catches what the count of entries can't: with one pair listed twice and another left
    // out there are still 14 entries, but only 13 keys.
    std::set<std::pair<int, int>> keys;
    for (const Entry& e : entries) {
        EXPECT_NE(e.model, nullptr) << e.name;
        keys.insert({static_cast<int>(e.group), static_cast<int>(e.type)});
    }
    EXPECT_EQ(entries.size(), 14u);
    EXPECT_EQ(keys.size(),
              static_cast<size_t>(EnumCount<EnemySpawnGroupType>() * EnumCount<EnemySpawnType>()));
}

TEST_F(EnemyModelsTest, TheRagdollCommandOnTheBareHumanoidReproducesEveryStoredModel) {
    // BuildRagdoll changes the object tree it is given, so it gets a template of its own, loaded
    // from the file's text under a separate name, and not the const one that LoadTemplate returns.
    std::ifstream in(AssetDatabase::TemplateFile("templates/characters/Humanoid"));
    std::stringstream text;
    text << in.rdbuf();
    AssetError error;
    Template* bare = AssetDatabase::LoadTemplateFromText(text.str(), "tests/app/BareHumanoid", &error);
    ASSERT_NE(bare, nullptr) << error.Message();
    RagdollReport report;
    std::string problem;
    ASSERT_TRUE(BuildRagdoll(bare->Root(), {}, report, problem)) << problem;
    const std::map<std::string, std::string> built = RagdollByBone(bare->Root());
    // Bones that aren't found are left out of the map, so without this count a bone missing from
    // both sides would go unnoticed in the comparison below.
    ASSERT_EQ(built.size(), 11u);
    const std::string lists = ListsOf(*bare->Root().GetComponent<RagdollController>());

    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.model, nullptr);
        const GameObject& root = e.model->Root();
        EXPECT_EQ(RagdollByBone(root), built);
        const RagdollController* controller = root.GetComponent<RagdollController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(ListsOf(*controller), lists);
        // The lists only say that some animator is set; this asks for the one on the same root.
        EXPECT_EQ(controller->animator.Get(), root.GetComponent<Animator>());
    }
}

TEST_F(EnemyModelsTest, EveryModelCarriesTheMountsItsAnimationFindsAndALookOfItsOwn) {
    std::set<std::string> looks;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.model, nullptr);
        const GameObject& root = e.model->Root();
        const AnimationController* animation = root.GetComponent<AnimationController>();
        ASSERT_NE(animation, nullptr);
        // The mounts are looked up below the right hand and not below the root, so a mount hanging
        // from another bone makes the comparisons fail.
        const Transform* hand =
            SceneObjectExtension::FindDeepChild(root.transform(), RagdollCreator::kRightHand);
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(animation->PistolPoint(),
                  SceneObjectExtension::FindDeepChild(*hand, "PistolParent(Clone)"));
        EXPECT_EQ(animation->RiflePoint(), SceneObjectExtension::FindDeepChild(*hand, "RiffleParent(Clone)"));
        EXPECT_EQ(animation->KnifePoint(), SceneObjectExtension::FindDeepChild(*hand, "KnifeParent(Clone)"));
        // Two null pointers compare equal, so the pistol comparison above would also pass with no
        // mount at all.
        EXPECT_NE(animation->PistolPoint(), nullptr);
        // insert reports false in second when the text is already in the set, that is, when an
        // earlier model looked the same.
        EXPECT_TRUE(looks.insert(LookOf(root.transform())).second) << "looks like another model";

        const Vector3 scale = root.transform().LocalScale();
        if (e.type == EnemySpawnType::Boss)
            EXPECT_GT(scale.y, 1.1f) << "the boss stands out";
        else
            EXPECT_EQ(scale, Vector3::One());
        const bool explosives =
            SceneObjectExtension::FindDeepChild(root.transform(), "Explosives") != nullptr;
        // Comparing the two flags checks both directions: the bomber must have the object and no
        // other type may have it.
        EXPECT_EQ(explosives, e.type == EnemySpawnType::SuicideBomber);
    }
}

TEST_F(EnemyModelsTest, ArmouredTypesWearArmourThatStartsHiddenWithABrokenPieceReadyToFall) {
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ASSERT_NE(e.model, nullptr);
        const GameObject& root = e.model->Root();
        const Transform* armours = root.GetComponent<AnimationController>()->armorsParent.Get();
        const bool armoured =
            e.type == EnemySpawnType::V2 || e.type == EnemySpawnType::V4 || e.type == EnemySpawnType::Boss;
        if (!armoured) {
            // A type without armour must leave the reference empty; an armour parent that is
            // merely hidden fails too.
            EXPECT_EQ(armours, nullptr);
            continue;
        }
        ASSERT_NE(armours, nullptr);
        EXPECT_FALSE(armours->gameObject().ActiveSelf()) << "shown only on an enemy that wears it";
        // The parent was just found to be inactive, so the search is told to include inactive
        // objects.
        const std::vector<BodyArmor*> pieces = armours->gameObject().GetComponentsInChildren<BodyArmor>(true);
        ASSERT_FALSE(pieces.empty());
        for (const BodyArmor* piece : pieces) {
            EXPECT_NE(piece->GetComponent<Collider>(), nullptr);
            // The broken piece is an object with its own body and collider, kept inactive until it
            // is needed, so that it can fall by itself once shown.
            const Transform* broken = piece->brokenArmor.Get();
            ASSERT_NE(broken, nullptr);
            EXPECT_FALSE(broken->gameObject().ActiveSelf());
            EXPECT_NE(broken->gameObject().GetComponent<Rigidbody>(), nullptr);
            EXPECT_NE(broken->gameObject().GetComponent<Collider>(), nullptr);
        }
    }
}

}  // namespace
}  // namespace ks
