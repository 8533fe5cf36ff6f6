// The ragdoll copy between two models, as the authoring tool runs it on template prototypes: a copied
// joint connects to the target model's own body, and says so when the target model is saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/GameRegistration.h"
#include "core/SceneObjectExtension.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetWriter.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace ks {
namespace {

// Two small templates are loaded from text, the Rigidbody and then the CharacterJoint of the
// source's spine are copied onto the target's spine, and the outcome is checked first in memory
// and then in the saved text. Both hierarchies use the same names, so one path finds the matching
// bone in either of them. The asset root has to be set before the loads, and the cache is cleared
// before the folder is removed.
constexpr const char* kSource = R"({"name": "Source", "children": [{"name": "mixamorig:Hips",
    "components": [{"type": "Rigidbody"}],
    "children": [{"name": "mixamorig:Spine", "components": [{"type": "Rigidbody"},
        {"type": "CharacterJoint", "connectedBody": {"ref": "mixamorig:Hips"}, "lowTwistLimit": {"limit": -35}}]}]}]})";
// The target's spine starts without components, so a joint found there later can only come from
// the copy.
constexpr const char* kTarget = R"({"name": "Target", "children": [{"name": "mixamorig:Hips",
    "components": [{"type": "Rigidbody"}], "children": [{"name": "mixamorig:Spine"}]}]})";

TEST(JointCopyTest, ACopiedJointConnectsToTheTargetModelsBody) {
    RegisterEngineTypes(TypeRegistry::Instance());
    RegisterGameTypes(TypeRegistry::Instance());
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("ks-joint-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    AssetError error;
    ASSERT_TRUE(AssetDatabase::SetRoot(folder.string(), &error)) << error.Message();
    const Template* source = AssetDatabase::LoadTemplateFromText(kSource, "models/Source", &error);
    ASSERT_NE(source, nullptr) << error.Message();
    const Template* target = AssetDatabase::LoadTemplateFromText(kTarget, "models/Target", &error);
    ASSERT_NE(target, nullptr) << error.Message();

    Transform* from = source->Root().transform().Find("mixamorig:Hips/mixamorig:Spine");
    Transform* to = target->Root().transform().Find("mixamorig:Hips/mixamorig:Spine");
    ASSERT_TRUE(from && to);
    SceneObjectExtension::CopyComponent(*from->gameObject().GetComponent<Rigidbody>(), to->gameObject());
    auto* joint = SceneObjectExtension::CopyComponent<CharacterJoint>(
        *from->gameObject().GetComponent<CharacterJoint>(), to->gameObject());
    ASSERT_NE(joint, nullptr);
    // Both hips have the same name, so only comparing pointers tells the target's body from the
    // source's.
    EXPECT_EQ(joint->connectedBody.Get(),
              target->Root().transform().Find("mixamorig:Hips")->gameObject().GetComponent<Rigidbody>());
    // The limit of -35 stands only in the source text, so finding it here shows that plain values
    // travel along with the reference.
    EXPECT_FLOAT_EQ(joint->lowTwistLimit.limit, -35.f);

    const std::string saved = AssetWriter::WriteTemplate(*target);
    EXPECT_NE(saved.find(R"("connectedBody": {"ref": "mixamorig:Hips"})"), std::string::npos) << saved;
    AssetDatabase::ClearCache();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ks
