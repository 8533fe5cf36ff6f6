// The ragdoll and pose commands on template files: add writes the stored state in the canonical form,
// a missing bone or a ragdoll already there is named and nothing is written, clear leaves the hand's
// bones and the body parts, properties types what it finds, copy maps the joints into each target, and
// a pose saved is a pose restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/SceneObjectExtension.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "player/AnimationController.h"
#include "ragdoll/AnimationPoseControl.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollAuthoring.h"
#include "ragdoll/RagdollController.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

// Opened as binary so that the text is byte for byte what is on disk: the tests compare whole
// files to show that nothing was written. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Template paths as the commands take them, without a suffix; Write and File add ".template.json".
constexpr const char* kModel = "models/Model";
constexpr const char* kOther = "models/Other";

// Each test works on copies of the repository's humanoid in a temporary folder, since the commands
// write to the files they are given. The text kept in humanoid is both the start of each model and
// the measure of an untouched one.
class RagdollCommandsTest : public test::GameTest {
protected:
    void SetUp() override {
        const std::string repo = levels_test::RepositoryAssets();
        humanoid = ReadFile(repo + "/templates/characters/Humanoid.template.json");
        // The mounts keep their relative paths, because the test that adds hands names them by
        // those paths.
        for (const char* mount : {"PistolParent", "RiffleParent", "KnifeParent"}) {
            const std::string rel = std::string("templates/characters/mounts/") + mount + ".template.json";
            assets.Write(rel, ReadFile(repo + "/" + rel));
        }
        // The controller the humanoid's animator names.
        assets.Write("animations/Humanoid.asset.json", ReadFile(repo + "/animations/Humanoid.asset.json"));
        // Two equal models: one for the commands to work on, the other as the target of the copy.
        Write(kModel, humanoid);
        Write(kOther, humanoid);
        // From here on paths resolve in the temporary folder, so the commands write there and not
        // in the repository.
        ASSERT_TRUE(AssetDatabase::SetRoot(assets.Path()));
    }
    // The root is static and outlasts the fixture; left as it was, later tests in this process
    // would look for their assets in this test's folder.
    void TearDown() override { AssetDatabase::SetRoot(levels_test::RepositoryAssets()); }

    void Write(const std::string& path, const std::string& text) const {
        assets.Write(path + ".template.json", text);
    }
    std::string File(const std::string& path) const { return assets.Read(path + ".template.json"); }
    // The template as it is on disk now.
    const Template& Reload(const std::string& path) {
        // Without this the load could hand back the prototype cached before the command ran, and
        // the test would not see the file. Finish with a returned template before the next Reload
        // or ClearCache, which it may not outlive.
        AssetDatabase::ClearCache();
        AssetError error;
        const Template* tmpl = AssetDatabase::LoadTemplate(path, &error);
        EXPECT_NE(tmpl, nullptr) << error.Message();
        return *tmpl;
    }
    // Finds the bone at any depth. The object can be changed even through a const Template, and a
    // change goes to the loaded prototype, not to the file.
    static GameObject& Bone(const Template& tmpl, const std::string& name) {
        Transform* bone = SceneObjectExtension::FindDeepChild(tmpl.Root().transform(), name);
        EXPECT_NE(bone, nullptr) << name;
        return bone->gameObject();
    }

    levels_test::TempAssets assets;
    std::string humanoid;
};

TEST_F(RagdollCommandsTest, AddWritesTheModelAnimatedWithItsListsFilledInTheCanonicalForm) {
    RagdollReport report;
    AssetError error;
    ASSERT_TRUE(AddRagdollToTemplate(kModel, {}, report, error)) << error.Message();
    // Eleven bodies joined into one tree take 11 - 1 = 10 joints: the root body hangs from no
    // other.
    EXPECT_EQ(report.bodies, 11);
    EXPECT_EQ(report.joints, 10);
    EXPECT_EQ(report.bodyParts, 11);
    // Takes the file's name with its suffix, unlike the commands and loads, which take the bare
    // path.
    ASSERT_TRUE(AssetDatabase::CheckCanonical(std::string(kModel) + ".template.json", &error))
        << error.Message();

    // The lists are read back from disk, which shows that the references were stored and resolve,
    // not merely that they were set in memory.
    const Template& saved = Reload(kModel);
    const RagdollController* controller = saved.Root().GetComponent<RagdollController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->rigidbodies.size(), 11u);
    EXPECT_EQ(controller->colliders.size(), 11u);
    EXPECT_NE(controller->animator.Get(), nullptr);
    // Kinematic bodies are not moved by forces, so the model is saved with its animator in charge
    // of the bones.
    for (const Ref<Rigidbody>& body : controller->rigidbodies) EXPECT_TRUE(body->isKinematic) << body->Name();
    EXPECT_EQ(Bone(saved, "mixamorig:LeftLeg").GetComponent<CharacterJoint>()->connectedBody.Get(),
              Bone(saved, "mixamorig:LeftUpLeg").GetComponent<Rigidbody>());
}

TEST_F(RagdollCommandsTest, AMissingBoneOrAnExistingRagdollIsNamedAndNothingIsWritten) {
    // named is the bone that is looked for and missing, not the name that took its place.
    struct Case {
        const char* name;
        std::string text;
        const char* named;
    };
    // The quotes belong to the search, so a longer bone name that starts the same way does not
    // match; with them the name is 16 characters long, and the right hand's is 21. Should the name
    // be absent, replace throws on npos instead of letting the case run on a whole model.
    std::string headless = humanoid;
    headless.replace(headless.find("\"mixamorig:Head\""), 16, "\"mixamorig:Skull\"");
    std::string handless = humanoid;
    handless.replace(handless.find("\"mixamorig:RightHand\""), 21, "\"mixamorig:RightPaw\"");
    const std::vector<Case> cases = {
        {"no head", headless, "mixamorig:Head"},
        {"no right hand", handless, "mixamorig:RightHand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(kModel, c.text);
        // The file was changed without the database's knowledge, so the cached model of the test's
        // last step has to go.
        AssetDatabase::ClearCache();
        RagdollReport report;
        AssetError error;
        EXPECT_FALSE(AddRagdollToTemplate(kModel, {}, report, error));
        EXPECT_NE(error.Message().find(c.named), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find("models/Model.template.json"), std::string::npos) << error.Message();
        EXPECT_EQ(File(kModel), c.text);
        // Clearing such a model is refused as well, and must leave the file just as untouched.
        EXPECT_FALSE(ClearRagdollOnTemplate(kModel, report, error));
        EXPECT_EQ(File(kModel), c.text);
    }

    Write(kModel, humanoid);
    AssetDatabase::ClearCache();
    RagdollReport report;
    AssetError error;
    ASSERT_TRUE(AddRagdollToTemplate(kModel, {}, report, error)) << error.Message();
    // The measure is now the file with its first ragdoll, not the plain humanoid: the refused
    // second add may neither double the ragdoll nor take it away.
    const std::string built = File(kModel);
    EXPECT_FALSE(AddRagdollToTemplate(kModel, {}, report, error)) << "a second ragdoll on the same bones";
    EXPECT_NE(error.Message().find("already has a Rigidbody"), std::string::npos) << error.Message();
    EXPECT_EQ(File(kModel), built);
}

TEST_F(RagdollCommandsTest, ClearThenAddWithHandsRebuildsTheModelAndFindsTheMountsAgain) {
    RagdollReport report;
    AssetError error;
    ASSERT_TRUE(AddRagdollToTemplate(kModel, {}, report, error)) << error.Message();
    ASSERT_TRUE(ClearRagdollOnTemplate(kModel, report, error)) << error.Message();
    const Template& cleared = Reload(kModel);
    // Five children are left once the mounts are gone. The three hands added below bring the count
    // to 5 + 3 = 8.
    EXPECT_EQ(Bone(cleared, "mixamorig:RightHand").transform().ChildCount(), 5);
    EXPECT_TRUE(cleared.Root().GetComponentsInChildren<Rigidbody>(true).empty());
    EXPECT_EQ(cleared.Root().GetComponentsInChildren<BodyPart>(true).size(), 11u) << "the body parts stay";

    RagdollAddOptions options;
    options.sizeFactor = 1.2f;
    // The order matters: mounts are appended to the hand in the order of this list, after its five
    // bones, so they become children 5, 6 and 7 and the rifle's is number 6.
    for (const char* mount : {"PistolParent", "RiffleParent", "KnifeParent"})
        options.hands.push_back(std::string("templates/characters/mounts/") + mount);
    ASSERT_TRUE(AddRagdollToTemplate(kModel, options, report, error)) << error.Message();
    const Template& rebuilt = Reload(kModel);
    const Transform& hand = Bone(rebuilt, "mixamorig:RightHand").transform();
    ASSERT_EQ(hand.ChildCount(), 8);
    EXPECT_EQ(hand.GetChild(6)->Name(), "RiffleParent(Clone)");
    const auto* animation = rebuilt.Root().GetComponent<AnimationController>();
    // The clear removed the mount used before, so the controller must refer to the new clone for
    // this to hold.
    EXPECT_EQ(animation->RiflePoint(), hand.GetChild(6)) << "the mounts are found again";
    // One body part outlived the clear and the second add put another beside it, so the head
    // carries two.
    EXPECT_EQ(Bone(rebuilt, "mixamorig:Head").GetComponents<BodyPart>().size(), 2u);
}

TEST_F(RagdollCommandsTest, CopyMapsTheJointsIntoEachTargetAndFillsItsProperties) {
    RagdollReport report;
    AssetError error;
    ASSERT_TRUE(AddRagdollToTemplate(kModel, {}, report, error)) << error.Message();
    const std::string source = File(kModel);
    // The source needs its ragdoll before the copy, hence the add above; the targets are a list,
    // here with one entry.
    ASSERT_TRUE(CopyRagdollToTemplates(kModel, {kOther}, report, error)) << error.Message();
    EXPECT_EQ(report.bones, 11);
    EXPECT_EQ(File(kModel), source) << "the source is left as it was";

    const Template& other = Reload(kOther);
    const CharacterJoint* joint = Bone(other, "mixamorig:Head").GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // Compared with the body in the target itself: a joint still tied to the source's hips would
    // be another object and fail here.
    EXPECT_EQ(joint->connectedBody.Get(), Bone(other, "mixamorig:Hips").GetComponent<Rigidbody>());
    const RagdollController* controller = other.Root().GetComponent<RagdollController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->rigidbodies.size(), 11u);
    ASSERT_NE(Bone(other, "mixamorig:Head").GetComponent<BodyPart>(), nullptr);
    // The plain humanoid had no body parts, so the copy made this one, with the type that fits its
    // bone.
    EXPECT_EQ(Bone(other, "mixamorig:LeftForeArm").GetComponent<BodyPart>()->bodyPartType,
              BodyPartType::LeftForeArm);

    // A target without one of the bones: named, and nothing written.
    std::string headless = humanoid;
    headless.replace(headless.find("\"mixamorig:Head\""), 16, "\"mixamorig:Skull\"");
    Write(kOther, headless);
    AssetDatabase::ClearCache();
    // The source still has its ragdoll, so the refusal is down to the target alone, and the
    // message must name both the bone and that target.
    EXPECT_FALSE(CopyRagdollToTemplates(kModel, {kOther}, report, error));
    EXPECT_NE(error.Message().find("mixamorig:Head"), std::string::npos) << error.Message();
    EXPECT_NE(error.Message().find("models/Other"), std::string::npos) << error.Message();
    EXPECT_EQ(File(kOther), headless);
}

// Restoring needs a pose saved earlier: the first call fails and leaves the file as it was. The
// saved pose lives in an AnimationPoseControl on the root, which the last line finds on disk.
TEST_F(RagdollCommandsTest, APoseSavedIsAPoseRestored) {
    RagdollReport report;
    AssetError error;
    EXPECT_FALSE(RestorePoseOfTemplate(kModel, report, error)) << "nothing saved yet";
    EXPECT_EQ(File(kModel), humanoid);
    ASSERT_TRUE(SavePoseOfTemplate(kModel, report, error)) << error.Message();
    // A pose covers the skeleton at large, well beyond the 11 bones of the ragdoll.
    EXPECT_GT(report.bones, 30);
    // Move a bone in the prototype, as an editing tool would, then restore.
    {
        // Cleared before the load and not again before the restore. The restore has to work on
        // this same cached prototype, the one whose head is moved; clearing in between would drop
        // the move, and the test would prove nothing.
        AssetDatabase::ClearCache();
        Template* tmpl = AssetDatabase::LoadTemplate(kModel, &error);
        ASSERT_NE(tmpl, nullptr);
        Transform& head = Bone(*tmpl, "mixamorig:Head").transform();
        // A copy taken before the move. The head then stands 0.5 off along x, and the restore must
        // bring back exactly this value.
        const Vector3 rest = head.LocalPosition();
        head.SetLocalPosition(rest + Vector3(0.5f, 0, 0));
        ASSERT_TRUE(RestorePoseOfTemplate(kModel, report, error)) << error.Message();
        EXPECT_EQ(head.LocalPosition(), rest);
    }
    EXPECT_NE(Reload(kModel).Root().GetComponent<AnimationPoseControl>(), nullptr);
}

}  // namespace
}  // namespace ks
