// Authoring metadata (what a file spelled out, which objects are template instances) lives with what it
// describes, and a tool that instantiates into a template's prototype does not wake anything there.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/AssetWriter.h"
#include "engine/assets/Instantiate.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

class AuthoringMetadataTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        assets.Write("templates/Soldier.template.json",
                     R"({"name": "Soldier", "components": [{"type": "Probe", "count": 2}]})");
        assets.Write("templates/Rig.template.json", R"({"name": "Rig", "children": [{"name": "Hand"}]})");
    }
    Engine engine;
};

TEST_F(AuthoringMetadataTest, InstantiatingUnderAPrototypeLeavesTheCopyDormantAndMarked) {
    const Template* soldier = AssetDatabase::LoadTemplate("templates/Soldier");
    const Template* rig = AssetDatabase::LoadTemplate("templates/Rig");
    ASSERT_TRUE(soldier && rig);
    Transform* hand = rig->Root().transform().Find("Hand");
    ASSERT_NE(hand, nullptr);

    struct Case {
        const char* name;
        std::function<GameObject&()> instantiate;
    };
    const std::vector<Case> cases = {
        {"under a parent", [&]() -> GameObject& { return Instantiate(*soldier, hand); }},
        {"at a pose under a parent",
         [&]() -> GameObject& {
             return Instantiate(*soldier, Vector3{1, 0, 0}, Quaternion::Identity(), hand);
         }},
        {"a copy of a prototype object", [&]() -> GameObject& { return Instantiate(soldier->Root(), hand); }},
    };
    for (const auto& c : cases) {
        GameObject& copy = c.instantiate();
        EXPECT_TRUE(copy.IsDormant()) << c.name;
        const auto* probe = copy.GetComponent<Probe>();
        ASSERT_NE(probe, nullptr) << c.name;
        EXPECT_EQ(probe->awakeCount, 0) << c.name;
        EXPECT_EQ(probe->enableCount, 0) << c.name;
    }
    // The tool saves the rig: the template instances are written as instances.
    const std::string written = AssetWriter::WriteTemplate(*rig);
    EXPECT_NE(written.find(R"("template": "templates/Soldier")"), std::string::npos) << written;

    // The same template instantiated into a live scene wakes as usual.
    Scene& live = engine.CreateEmptyScene("Live");
    GameObject& holder = live.CreateGameObject("Holder");
    const auto* awake = Instantiate(*soldier, &holder.transform()).GetComponent<Probe>();
    EXPECT_EQ(awake->awakeCount, 1);
    EXPECT_EQ(awake->enableCount, 1);
}

TEST_F(AuthoringMetadataTest, ASpellingBelongsToTheValueItWasReadInto) {
    // Explicit defaults are kept for the file's own value, not for copies of it, and not after the asset
    // is replaced.
    const std::string spelled = R"({"type": "LevelData", "fields": {"title": "", "number": 0}})";
    auto* level = static_cast<LevelData*>(
        AssetDatabase::LoadDataFromText(spelled, "levels/One", TypeRegistry::Instance().Find<LevelData>()));
    ASSERT_NE(level, nullptr);
    const std::string own = AssetWriter::WriteDataAsset(*level);
    EXPECT_NE(own.find("\"number\": 0"), std::string::npos) << own;
    const LevelData copy = *level;
    EXPECT_EQ(AssetWriter::WriteDataAsset(copy).find("\"number\""), std::string::npos);

    auto* replaced = static_cast<LevelData*>(AssetDatabase::LoadDataFromText(
        R"({"type": "LevelData", "fields": {"title": "Two"}})", "levels/One", nullptr));
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(AssetWriter::WriteDataAsset(*replaced).find("\"number\""), std::string::npos);

    // A scene built for checking keeps its file's spelling; a copy of its object into another scene
    // does not inherit it.
    Scene checked("Checked");
    AssetError error;
    ASSERT_TRUE(AssetDatabase::BuildSceneFromText(checked, R"([{"name": "Post", "active": true}])",
                                                  "Checked.scene.json", &error, false))
        << error.Message();
    EXPECT_NE(AssetWriter::WriteScene(checked).find("\"active\": true"), std::string::npos);
    Scene& live = engine.CreateEmptyScene("Live");
    GameObject& holder = live.CreateGameObject("Holder");
    GameObject& post = Instantiate(checked.Roots().front()->gameObject(), &holder.transform());
    EXPECT_EQ(AssetWriter::WriteHierarchy(post).find("\"active\""), std::string::npos);
}

}  // namespace
}  // namespace ks::test
