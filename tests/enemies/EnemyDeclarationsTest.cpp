// The enemy types as the waves and the level files see them: authored through the base, found as
// EnemyBase in hierarchy order, a boss's steps read through HealthIndex.
#include <gtest/gtest.h>

#include <vector>

#include "enemies/EnemyBase.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyTypes.h"
#include "engine/assets/Instantiate.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Loads a small wave from template text, places it in a new scene and queries it through the base
// type. SetUp registers the enemy types first, since the template names its components by type
// string. No fight is started and no frame is run, so the values checked are those the template
// and the instantiation give.
class EnemyDeclarationsTest : public test::GameTest {
protected:
    void SetUp() override { RegisterEnemyTypes(TypeRegistry::Instance()); }
};

TEST_F(EnemyDeclarationsTest, EnemiesAndBossesLoadFromATemplateAndAreFoundAsEnemyBase) {
    AssetError error;
    Template* tmpl = AssetDatabase::LoadTemplateFromText(R"({
        "name": "Wave",
        "children": [
            {"name": "Grunt", "components": [{"type": "Enemy"}]},
            {"name": "Boss", "components": [{"type": "EnemyBoss", "healthValues": [200, 100], "healthIndex": 1}]},
            {"name": "Resting", "active": false, "components": [{"type": "Enemy"}]}
        ]})",
                                                         "tests/Wave", &error);
    ASSERT_NE(tmpl, nullptr) << error.Message();
    Scene& scene = game.NewScene();
    GameObject& wave = InstantiateIn(scene, *tmpl);

    const std::vector<EnemyBase*> active = wave.GetComponentsInChildren<EnemyBase>();
    // The inactive Resting child is left out here. The fatal check also guards the two indexed
    // reads that follow.
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->Name(), "Grunt");
    const auto* boss = dynamic_cast<EnemyBoss*>(active[1]);
    ASSERT_NE(boss, nullptr);
    // The template sets the step to 1, so a boss can be authored as already past its first
    // threshold.
    EXPECT_EQ(boss->HealthIndex(), 1);
    EXPECT_EQ(boss->healthValues, (std::vector<float>{200.f, 100.f}));
    // Passing true includes inactive objects, which brings the count from two to three.
    EXPECT_EQ(wave.GetComponentsInChildren<EnemyBase>(true).size(), 3u);
    for (const EnemyBase* enemy : active) EXPECT_FALSE(enemy->Died());
}

}  // namespace
}  // namespace ks
