// The particle pool: hand-out at the scene root without a parent, and returns that wait their delay.
#include "core/ActionManager.h"
#include "pools/ParticleManager.h"
#include "tests/pools/GameSceneTest.h"

namespace ks::test {
namespace {

// Checks how the particle pool hands out effects and takes them back, going through the
// ActionManager events and then reading the pool's active and idle lists. The pool starts with a
// single Confetti effect, so a second request without a return makes it grow. Index 0 in both
// lists is that one configured type.
constexpr const char* kParticleScene = R"([
  {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
  {"name": "Particles", "position": [0, -3, 0], "components": [{"type": "ParticleManager", "pooledParticles": [
    {"poolType": "Confetti", "startingCreateCount": 1, "prefabs": [{"asset": "templates/test/Confetti"}]}
  ]}]},
  {"name": "Stage"}
])";

class ParticleTest : public GameSceneTest {
protected:
    void SetUp() override {
        // The base SetUp points the asset database at the scratch folder. It has to run first, and
        // the template must be written before Boot, because the scene refers to it.
        GameSceneTest::SetUp();
        assets.Write("templates/test/Confetti.template.json", R"({"name": "Confetti"})");
        Boot(kParticleScene);
        // One frame lets the manager start before a test makes its first request.
        engine.Frame();
    }
    ParticleManager& Particles() { return Get<ParticleManager>("Particles"); }
    static GameObject* Request(const Vector3& position, Transform* parent) {
        return ActionManager::GetParticle.Call(ParticleType::Confetti, position, parent);
    }
};

TEST_F(ParticleTest, AnEffectWithoutParentStandsAtTheSceneRoot) {
    GameObject* effect = Request(Vector3(1, 2, 3), nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_EQ(effect->transform().Parent(), nullptr);
    EXPECT_EQ(effect->transform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(scene->Find("Confetti Parent"), nullptr);

    // Dry: a new effect grows under the parent asked for.
    Transform& stage = Named("Stage").transform();
    // The only prepared effect is still out, so this request has to create one, and both then
    // count as active.
    GameObject* grown = Request(Vector3(0, 1, 0), &stage);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, effect);
    EXPECT_EQ(grown->transform().Parent(), &stage);
    EXPECT_EQ(Particles().actives[0].list.size(), 2u);
}

TEST_F(ParticleTest, AReturnWaitsItsDelayBeforeTheEffectGoesIdle) {
    struct Case {
        const char* name;
        float delay;
    };
    const Case cases[] = {{"two seconds", 2.f}, {"zero still waits for the next frame", 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleManager& pool = Particles();
        // The second round gets the effect returned by the first, so the pool never grows and one
        // idle entry is expected each time.
        GameObject* effect = Request(Vector3(4, 0, 0), nullptr);
        ASSERT_NE(effect, nullptr);

        ActionManager::ReturnParticleToPool.Raise(effect, ParticleType::Confetti, c.delay);
        EXPECT_TRUE(effect->ActiveSelf());
        if (c.delay > 0.f) {
            // For 2 s this runs 120 - 1 = 119 frames, with the effect still out. The three frames
            // after it reach 122 and so pass the delay.
            engine.RunFrames(Frames(c.delay) - 1);
            EXPECT_TRUE(effect->ActiveSelf());
            EXPECT_EQ(effect->transform().Parent(), nullptr);
            EXPECT_EQ(pool.actives[0].list.size(), 1u);
        }
        engine.RunFrames(3);
        EXPECT_FALSE(effect->ActiveSelf());
        EXPECT_EQ(effect->transform().Parent(), &pool.transform());
        // The pool sits at y -3, so an unchanged world position shows that going back under it
        // does not shift the effect.
        EXPECT_EQ(effect->transform().Position(), Vector3(4, 0, 0));
        EXPECT_TRUE(pool.actives[0].list.empty());
        EXPECT_EQ(pool.onPools[0].list.size(), 1u);
    }
}

TEST_F(ParticleTest, AReturnPendingWhenTheEffectIsDestroyedDoesNothing) {
    GameObject* effect = Request(Vector3::Zero(), nullptr);
    ActionManager::ReturnParticleToPool.Raise(effect, ParticleType::Confetti, 0.1f);
    Destroy(*effect);
    // These 12 frames go past the 0.1 s delay, which is 6 frames, so the pending return comes due
    // after the effect is gone. It must not put a destroyed object on the idle list, where a later
    // request could receive it.
    engine.RunFrames(Frames(0.2));
    EXPECT_TRUE(Particles().onPools[0].list.empty());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace ks::test
