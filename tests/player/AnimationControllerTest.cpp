// The character animation component on small inline characters: the whole action table for the three
// weapon kinds, forced transitions, restarts, the reload layer (clip event, aiming on, fades, repeats),
// the enemy clip events and the mounts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "enemies/EnemyBase.h"
#include "engine/animation/Animator.h"
#include "engine/runtime/Time.h"
#include "player/AnimationChoice.h"
#include "player/AnimationController.h"
#include "player/AnimationStatesStrings.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Records what the model's clip events pass on to its enemy.
class RecordingEnemy : public EnemyBase {
public:
    std::vector<float> strikes;
    int recoveries = 0;
    void OnAttacked(float damage) override { strikes.push_back(damage); }
    void BackToAttackFromHitReaction() override { ++recoveries; }
};

// Length of one frame in seconds; durations are counted in whole frames, so it also serves as the
// tolerance.
constexpr float kFrame = 1.f / 60.f;

int Hash(std::string_view name) {
    return Animator::StringToHash(name);
}

// One state per AnimationType on the base layer (1 s, looping), the two reloads on "Reloading" with
// their completion event at the end; a strike event in the knife attack and a recovery event at the end
// of a knife hit reaction.
std::string CharacterControllerJson() {
    std::string base;
    // Walks the whole enum, so a new AnimationType gets its state here without an edit.
    for (int i = 0; i < EnumCount<AnimationType>(); ++i) {
        const std::string name(EnumName(static_cast<AnimationType>(i)));
        if (name == "PistolReloading" || name == "RifleReloading") continue;
        std::string events;
        // Halfway through the 1 s clip; the event carries no parameter, so the damage has to come
        // from the weapon.
        if (name == "KnifeAttack") events = R"(, "events": [{"time": 0.5, "function": "OnAttacked"}])";
        if (name == "KnifeHeadHitReaction")
            events = R"(, "events": [{"time": 1, "function": "BackTheAttack"}])";
        // The hit reaction plays once, so its event at the end does not come round again.
        const bool loop = name != "KnifeHeadHitReaction";
        base += std::string(base.empty() ? "" : ",") + R"({"name": ")" + name +
                R"(", "length": 1, "loop": )" + (loop ? "true" : "false") + events + "}";
    }
    // Layer order matters: the tests address the base layer as 0 and the reload layer as 1. The
    // reload layer is given a weight of 1, so the 0 that the reload test finds before a reload
    // must come from the component.
    return R"({"type": "AnimatorController", "fields": {"layers": [
        {"name": "Base Layer", "defaultState": "PistolCoverWait", "states": [)" +
           base + R"(]},
        {"name": "Reloading", "defaultWeight": 1, "states": [
            {"name": "PistolReloading", "length": 1.5,
             "events": [{"time": 1.5, "function": "ReloadingComplate", "floatParameter": 0}]},
            {"name": "RifleReloading", "length": 2,
             "events": [{"time": 2, "function": "ReloadingComplate", "floatParameter": 0}]}
        ]}
    ]}})";
}

// Loads the controller asset once per test, then lets Build create a scene as often as a test
// needs one. Tests that loop over scenes call Build per case, which replaces the pointers below
// and starts again from PistolCoverWait.
class AnimationControllerTest : public test::GameTest {
protected:
    void SetUp() override {
        // Must run before Build, whose scene text names this component type.
        TypeRegistry::Instance().Component<RecordingEnemy>("RecordingEnemy").Base<EnemyBase>();
        AssetError error;
        ASSERT_NE(
            AssetDatabase::LoadDataFromText(CharacterControllerJson(), "tests/player/Character",
                                            TypeRegistry::Instance().Find<AnimatorController>(), &error),
            nullptr)
            << error.Message();
    }

    // A scene with the delayed-call host and one character (optionally below an enemy, holding a gun).
    void Build(bool underEnemy = false, bool withGun = false) {
        // A weapon hung below Hand; its damage of 12 is the value the strike test expects. Without
        // it Hand simply has no children.
        const std::string gun =
            withGun ? R"(, "children": [{"name": "Knife", "components": [{"type": "WeaponController",
                          "weaponSettings": {"gunFireType": "Single", "damage": 12, "fireRate": 1}}]}])"
                    : "";
        // References are written as paths from the scene root, so both need the Enemy/ prefix when
        // the character sits below an enemy.
        const std::string character = R"({"name": "Character", "components": [
              {"type": "Animator", "controller": {"asset": "tests/player/Character"}},
              {"type": "AnimationController", "armorsParent": {"ref": ")" +
                                      std::string(underEnemy ? "Enemy/" : "") +
                                      R"(Character/Armour"}, "knifePoint": {"ref": ")" +
                                      std::string(underEnemy ? "Enemy/" : "") + R"(Character/Hand"}}],
            "children": [{"name": "Armour"}, {"name": "Hand")" +
                                      gun + "}]}";
        const std::string root = underEnemy ? R"({"name": "Enemy", "components": [{"type": "RecordingEnemy"}],
                                                  "children": [)" +
                                                  character + "]}"
                                            : character;
        game.BuildScene(R"([{"name": "Managers", "components": [{"type": "ZelmManagers"}]}, )" + root + "]");
        GameObject* object = game.ActiveScene().Find(underEnemy ? "Enemy/Character" : "Character");
        ASSERT_NE(object, nullptr);
        controller = object->GetComponent<AnimationController>();
        animator = object->GetComponent<Animator>();
        ASSERT_TRUE(controller && animator);
        // Stays null without an enemy, and is cleared again when a later Build has none.
        enemy = underEnemy ? game.ActiveScene().Find("Enemy")->GetComponent<RecordingEnemy>() : nullptr;
        game.engine.Frame();
    }

    // Frames until the condition holds (at most `limit`); the number run.
    template <class Condition>
    int FramesUntil(Condition condition, int limit = 600) {
        // Tests the condition before running a frame, so one that already holds gives 0. If it
        // never holds, the loop ends at the limit, by default 600 frames or 10 s, and the caller's
        // own check then fails instead of the test hanging.
        int frames = 0;
        while (!condition() && frames < limit) {
            game.engine.Frame();
            ++frames;
        }
        return frames;
    }

    float ReloadWeight() const { return animator->GetLayerWeight(AnimationController::kReloadLayerIndex); }

    AnimationController* controller = nullptr;
    Animator* animator = nullptr;
    RecordingEnemy* enemy = nullptr;
};

TEST_F(AnimationControllerTest, EveryActionPlaysTheStateOfItsWeaponKindWithItsTransition) {
    Build();
    // Differs from the forced 0.35 and 0.125, so the result shows whether the caller's value or a
    // fixed one was used.
    constexpr float kCaller = 0.2f;
    // The action table: pistol, long-gun and hand-weapon states, and the transition (kCaller: the caller's).
    struct Case {
        MainAnimations action;
        const char* pistol;
        const char* rifle;
        const char* knife;
        float transition;
    };
    using M = MainAnimations;
    // Reloading, Driving and CarOut give PistolCoverWait whatever the weapon: a reload is started
    // through Reload and the car states through the one-argument SetAnimation, not through this
    // table. Where the knife column repeats the rifle name, the hand weapon shares that state.
    const Case cases[] = {
        {M::CoverWait, "PistolCoverWait", "RifleCoverWait", "RifleCoverWait", kCaller},
        {M::LowerCoverIdle, "PistolLowerWallCoverIdle", "RifleLowerWallCoverIdle", "RifleLowerWallCoverIdle",
         kCaller},
        {M::CoverShooting, "CoverShootingPistol", "CoverShootingRifle", "CoverShootingRifle", kCaller},
        {M::LowerWallCoverShooting, "LowerWallCoverShooting", "LowerWallCoverShooting",
         "LowerWallCoverShooting", kCaller},
        {M::Idle, "PistolIdle", "RifleIdle", "KnifeIdle", kCaller},
        {M::Shooting, "PistolShooting", "FiringRifle", "KnifeAttack", kCaller},
        {M::Run, "PistolRun", "RifleRun", "KnifeRunning", kCaller},
        {M::Aiming, "PistolAimingIdle", "RifleAimingIdle", "KnifeAiming", kCaller},
        {M::HitReaction, "PistolHitReaction", "RifleHitReaction", "RifleHitReaction", kCaller},
        {M::KneelingIdle, "PistolKneelingIdle", "RifleKneelingIdle", "RifleKneelingIdle", 0.35f},
        {M::KneelingFire, "PistolKneelingFire", "RifleKneelingFire", "RifleKneelingFire", kCaller},
        {M::KneelingUp, "PistolKneelingUp", "RifleKneelingUp", "RifleKneelingUp", kCaller},
        {M::Reloading, "PistolCoverWait", "PistolCoverWait", "PistolCoverWait", kCaller},
        {M::FirstPersonIdle, "FirstPersonPistolIdle", "FirstPersonRifleIdle", "FirstPersonRifleIdle",
         kCaller},
        {M::FirstPersonShooting, "FirstPersonPistolShooting", "FirstPersonFiringRifle",
         "FirstPersonFiringRifle", kCaller},
        {M::HeadHitReaction, "PistolHeadHitReaction", "RifleHeadHitReaction", "KnifeHeadHitReaction", 0.125f},
        {M::HipsHitReaction, "PistolHipsHitReaction", "RifleHipsHitReaction", "KnifeHipsHitReaction", 0.125f},
        {M::SpineHitReaction, "PistolSpineHitReaction", "RifleSpineHitReaction", "KnifeSpineHitReaction",
         0.125f},
        {M::RightUpperLegHitReaction, "PistolRightUpperLegHitReaction", "RifleRightUpperLegHitReaction",
         "KnifeRightUpperLegHitReaction", 0.125f},
        {M::LeftUpperLegHitReaction, "PistolLeftUpperLegHitReaction", "RifleLeftUpperLegHitReaction",
         "KnifeLeftUpperLegHitReaction", 0.125f},
        {M::RightLegHitReaction, "PistolRightLegHitReaction", "RifleRightLegHitReaction",
         "KnifeRightLegHitReaction", 0.125f},
        {M::LeftLegHitReaction, "PistolLeftLegHitReaction", "RifleLeftLegHitReaction",
         "KnifeLeftLegHitReaction", 0.125f},
        {M::RightArmHitReaction, "PistolRightArmHitReaction", "RifleRightArmHitReaction",
         "KnifeRightArmHitReaction", 0.125f},
        {M::LeftArmHitReaction, "PistolLeftArmHitReaction", "RifleLeftArmHitReaction",
         "KnifeLeftArmHitReaction", 0.125f},
        {M::RightElbowHitReaction, "PistolRightElbowHitReaction", "RifleRightElbowHitReaction",
         "KnifeRightElbowHitReaction", 0.125f},
        {M::LeftElbowHitReaction, "PistolLeftElbowHitReaction", "RifleLeftElbowHitReaction",
         "KnifeLeftElbowHitReaction", 0.125f},
        {M::Driving, "PistolCoverWait", "PistolCoverWait", "PistolCoverWait", kCaller},
        {M::CarOut, "PistolCoverWait", "PistolCoverWait", "PistolCoverWait", kCaller},
    };
    // Makes a new MainAnimations value fail here until it gets a row.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(EnumCount<MainAnimations>())) << "one row per action";
    const GunType guns[] = {GunType::Pistol, GunType::Shotgun, GunType::SMG, GunType::Riffle,
                            GunType::HandWeapon};
    for (const Case& c : cases) {
        for (GunType gun : guns) {
            const std::string name = std::string(EnumName(c.action)) + " with " + std::string(EnumName(gun));
            // Only the pistol and the hand weapon have columns of their own; the remaining guns
            // fall through to the rifle column.
            const char* expected = gun == GunType::Pistol       ? c.pistol
                                   : gun == GunType::HandWeapon ? c.knife
                                                                : c.rifle;
            EXPECT_EQ(EnumName(controller->SetAnimation(c.action, gun, kCaller)), expected) << name;
            // No frame has run since the request, so the animator names the target as its current
            // state from the start of the cross-fade, not from its end.
            EXPECT_EQ(animator->CurrentStateHash(0), Hash(expected)) << name << ": the state played";
            EXPECT_FLOAT_EQ(ChooseAnimation(c.action, gun, kCaller).transitionTime, c.transition) << name;
        }
    }
}

TEST_F(AnimationControllerTest, ForcedTransitionsIgnoreTheCallerAndOthersUseIt) {
    // States last 1 s, so a normalised transition is that many seconds of cross-fade.
    struct Case {
        const char* name;
        MainAnimations action;
        float callerTransition;
        float expectedSeconds;
    };
    // Each forced row asks for something far from the fixed value, 0 against 0.35 and 0.9 against
    // 0.125, so a caller's value that slipped through would miss by more than the one-frame
    // tolerance.
    const Case cases[] = {
        {"kneeling idle asked with 0", MainAnimations::KneelingIdle, 0.f, 0.35f},
        {"body-part hit asked with 0.9", MainAnimations::LeftLegHitReaction, 0.9f, 0.125f},
        {"idle asked with 0.075", MainAnimations::Idle, 0.075f, 0.075f},
        {"run asked with 0.5", MainAnimations::Run, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // A fresh scene per row, so a cross-fade left from the row before cannot blur the count.
        Build();
        controller->SetAnimation(c.action, GunType::Riffle, c.callerTransition);
        ASSERT_TRUE(animator->IsInTransition(0)) << c.name;
        const int frames = FramesUntil([&] { return !animator->IsInTransition(0); });
        // Whole frames do not always hit the time exactly: 0.125 s is 7.5 frames, so 8 are run and
        // 0.133 s is measured, within one frame of the target.
        EXPECT_NEAR(frames * kFrame, c.expectedSeconds, kFrame) << c.name;
    }
}

TEST_F(AnimationControllerTest, AskingForThePlayingStateRestartsItFromItsBeginning) {
    Build();
    controller->SetAnimation(MainAnimations::Run, GunType::Pistol, 0.f);
    // 30 frames are 0.5 s of a 1 s state, so a request that changed nothing would leave 0.5 where
    // 0 is expected below.
    game.engine.RunFrames(30);
    ASSERT_NEAR(animator->NormalizedTime(0), 0.5f, 0.02f);
    controller->SetAnimation(MainAnimations::Run, GunType::Pistol, 0.075f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("PistolRun"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(0), 0.f);
}

TEST_F(AnimationControllerTest, CarStatesAreNamedDirectly) {
    Build();
    // The enum matters here: these are AnimationType values, which are played as they are, while
    // the MainAnimations actions of the same names give PistolCoverWait.
    for (AnimationType state : {AnimationType::Driving, AnimationType::CarOut}) {
        controller->SetAnimation(state);
        EXPECT_EQ(animator->CurrentStateHash(0), AnimationStatesStrings::Hash(state)) << EnumName(state);
        const int frames = FramesUntil([&] { return !animator->IsInTransition(0); });
        EXPECT_NEAR(frames * kFrame, 0.05f, kFrame) << EnumName(state);
    }
}

TEST_F(AnimationControllerTest, TheHashTableNamesEveryStateByItsValue) {
    // The list is indexed by the enum's numeric value, so it has to change together with
    // AnimationType.
    ASSERT_EQ(AnimationStatesStrings::animList.size(), 71u);
    struct Case {
        AnimationType type;
        const char* name;
    };
    const Case cases[] = {{AnimationType::PistolCoverWait, "PistolCoverWait"},
                          {AnimationType::PistolReloading, "PistolReloading"},
                          {AnimationType::RifleHeadHitReaction, "RifleHeadHitReaction"},
                          {AnimationType::KnifeLeftElbowHitReaction, "KnifeLeftElbowHitReaction"}};
    for (const Case& c : cases)
        EXPECT_EQ(AnimationStatesStrings::animList[static_cast<size_t>(c.type)], Hash(c.name)) << c.name;
    // The pistol body-part reactions lie eleven values below the rifle ones.
    for (int i = 0; i < 11; ++i) {
        const auto rifle =
            static_cast<AnimationType>(static_cast<int>(AnimationType::RifleHeadHitReaction) + i);
        // Subtracting 11 from the rifle value must land on the same body part, so inserting a
        // value inside either block breaks the pairing.
        const auto pistol = static_cast<AnimationType>(static_cast<int>(rifle) - 11);
        // substr(5) drops "Rifle": "RifleHeadHitReaction" leaves "HeadHitReaction", which becomes
        // "PistolHeadHitReaction".
        EXPECT_EQ("Pistol" + std::string(EnumName(rifle)).substr(5), EnumName(pistol));
    }
}

TEST_F(AnimationControllerTest, AReloadPlaysOnItsLayerAndCompletesByTheClipEventAtItsEnd) {
    struct Case {
        GunType gun;
        const char* state;
        float clipSeconds;
    };
    // The hand weapon takes the rifle's reload clip, and with it the 2 s length.
    const Case cases[] = {{GunType::Pistol, "PistolReloading", 1.5f},
                          {GunType::Riffle, "RifleReloading", 2.f},
                          {GunType::HandWeapon, "RifleReloading", 2.f}};
    for (const Case& c : cases) {
        const std::string name(EnumName(c.gun));
        Build();
        ASSERT_FLOAT_EQ(ReloadWeight(), 0.f) << "the layer rests at weight 0 from creation";
        std::vector<double> refills;
        const double start = Time::GameTime();
        controller->Reload(c.gun, [&] { refills.push_back(Time::GameTime()); });
        EXPECT_TRUE(controller->Reloading()) << name;
        EXPECT_FLOAT_EQ(ReloadWeight(), 1.f) << name;
        EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName(c.state)) << name;
        EXPECT_EQ(animator->CurrentStateHash(0), Hash("PistolCoverWait")) << name << ": the body plays on";

        const int frames = FramesUntil([&] { return !refills.empty(); });
        ASSERT_EQ(refills.size(), 1u) << name;
        // The pistol's 1.5 s are 90 frames; one frame of slack covers the step on which the event
        // is seen, and the extra 1e-4 covers rounding.
        EXPECT_NEAR(refills[0] - start, c.clipSeconds, kFrame + 1e-4) << name << ": at the clip's end";
        EXPECT_FALSE(controller->Reloading()) << name;
        (void)frames;

        // The fade runs linearly to 0 over 0.2 s from the event's frame.
        const float afterEvent = ReloadWeight();
        // A first fade step may already have been taken on the event's frame: 1/12 of the weight,
        // leaving about 0.917.
        EXPECT_GT(afterEvent, 0.85f) << name;
        game.engine.RunFrames(6);
        // 6 frames are 0.1 s, half of the fade, so the weight drops by 0.5 from wherever it stood.
        EXPECT_NEAR(ReloadWeight(), afterEvent - 0.5f, 0.01f) << name << ": halfway through the fade";
        game.engine.RunFrames(6);
        EXPECT_FLOAT_EQ(ReloadWeight(), 0.f) << name;
        game.engine.RunFor(1.0);
        EXPECT_EQ(refills.size(), 1u) << name << ": the callback runs once";
    }
}

TEST_F(AnimationControllerTest, AimingOnCompletesARunningReloadAtOnceAndAimingOffLeavesIt) {
    Build();
    int refills = 0;
    controller->Reload(GunType::SMG, [&] { ++refills; });
    game.engine.RunFrames(30);

    ActionManager::AimActive.Raise(false);
    EXPECT_TRUE(controller->Reloading()) << "aiming off never touches a reload";
    EXPECT_EQ(refills, 0);
    // Enough frames for a fade to show: 3 of 12 steps would already bring the weight to 0.75.
    game.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(ReloadWeight(), 1.f);

    // The check follows with no frame between, so the callback must run inside Raise itself.
    ActionManager::AimActive.Raise(true);
    EXPECT_EQ(refills, 1) << "aiming on refills at once";
    EXPECT_FALSE(controller->Reloading());
    game.engine.RunFrames(12);
    EXPECT_FLOAT_EQ(ReloadWeight(), 0.f) << "the layer fades out over 0.2 s";

    // The clip still reaches its end and fires its event: nothing is refilled twice.
    game.engine.RunFor(2.0);
    EXPECT_EQ(refills, 1);
    ActionManager::AimActive.Raise(true);
    EXPECT_EQ(refills, 1) << "aiming on without a reload does nothing";
}

TEST_F(AnimationControllerTest, ASecondReloadRestartsTheClipWithTheNewCallbackOnly) {
    Build();
    int first = 0, second = 0;
    controller->Reload(GunType::Riffle, [&] { ++first; });
    game.engine.RunFor(1.0);
    // Replaces the pending callback: the first one is dropped, not called.
    controller->Reload(GunType::Riffle, [&] { ++second; });
    EXPECT_FLOAT_EQ(animator->NormalizedTime(1), 0.f) << "restarted from its beginning";
    // Had the first clip run on, its event would have come 1 s into this wait.
    game.engine.RunFor(1.5);
    EXPECT_EQ(second, 0) << "the restarted clip has not ended 2.5 s after the first start";
    game.engine.RunFor(0.6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AnimationControllerTest, AReloadDuringTheFadeOutKeepsItsLayerShown) {
    Build();
    // A null callback is accepted; there is simply nothing to call on completion.
    controller->Reload(GunType::Pistol, nullptr);
    // Called by hand in place of the clip event, which starts the fade at once instead of after
    // 1.5 s.
    controller->ReloadingComplate(0.f);
    game.engine.RunFrames(3);
    ASSERT_LT(ReloadWeight(), 1.f);
    controller->Reload(GunType::Pistol, nullptr);
    // 20 frames are about 0.33 s: longer than the 0.2 s fade, so one still running would have
    // reached 0, and shorter than the 1.5 s clip, so the new reload is still under way.
    game.engine.RunFrames(20);
    EXPECT_FLOAT_EQ(ReloadWeight(), 1.f) << "the earlier fade was stopped";
    EXPECT_TRUE(controller->Reloading());
}

TEST_F(AnimationControllerTest, StrikeAndRecoveryEventsReachTheEnemyAbove) {
    Build(/*underEnemy=*/true, /*withGun=*/true);
    controller->SetAnimation(MainAnimations::Shooting, GunType::HandWeapon, 0.f);
    // Just past the strike at 0.5 s; the state loops, so a longer run would reach a second strike
    // at 1.5 s.
    game.engine.RunFor(0.55);
    EXPECT_EQ(enemy->strikes, (std::vector<float>{12.f})) << "the held weapon's damage, at the hit frame";

    controller->SetAnimation(MainAnimations::HeadHitReaction, GunType::HandWeapon, 0.075f);
    // The reaction lasts 1 s with its event at the end: 0.9 s falls short of it, and 0.2 s more
    // passes it.
    game.engine.RunFor(0.9);
    EXPECT_EQ(enemy->recoveries, 0);
    game.engine.RunFor(0.2);
    EXPECT_EQ(enemy->recoveries, 1) << "at the end of the hit reaction";
}

TEST_F(AnimationControllerTest, StrikeEventsWithoutAnEnemyOrAWeaponDoNothing) {
    struct Case {
        const char* name;
        bool underEnemy;
        bool withGun;
    };
    const Case cases[] = {{"no enemy above", false, true}, {"no weapon below", true, false}};
    for (const Case& c : cases) {
        Build(c.underEnemy, c.withGun);
        controller->OnAttacked();
        controller->BackTheAttack();
        // Null in the first row, where getting through both calls without a crash or a log line is
        // the check.
        if (enemy) {
            EXPECT_TRUE(enemy->strikes.empty()) << c.name;
            EXPECT_EQ(enemy->recoveries, 1) << c.name << ": the recovery needs no weapon";
        }
        // A missing enemy or weapon is a normal case, so it must not log either; the log is not
        // cleared between rows, so the count covers both builds.
        EXPECT_EQ(game.log.Lines().size(), 0u) << c.name;
    }
}

TEST_F(AnimationControllerTest, TheArmourParentFollowsTheEnemyAboveAndIsLeftAloneElsewhere) {
    Build(/*underEnemy=*/true);
    EXPECT_FALSE(game.ActiveScene().Find("Enemy/Character/Armour")->ActiveSelf())
        << "an enemy without armour hides its armour set";
    Build(/*underEnemy=*/false);
    EXPECT_TRUE(game.ActiveScene().Find("Character/Armour")->ActiveSelf());
}

TEST_F(AnimationControllerTest, GetPointsFindsTheMountsByName) {
    // The raw string needs its own delimiter, because names such as "PistolParent(Clone)" contain
    // a closing parenthesis followed by a quote, which would end a plain raw string. The mounts
    // sit three levels below Rig under different parents, so the search has to go deeper than the
    // direct children.
    Scene& scene = game.BuildScene(R"json([{"name": "Rig", "components": [{"type": "AnimationController"}],
        "children": [{"name": "Hips", "children": [
            {"name": "Hand", "children": [{"name": "PistolParent(Clone)"}, {"name": "RiffleParent(Clone)"}]},
            {"name": "Leg", "children": [{"name": "KnifeParent(Clone)"}]}]}]}])json");
    auto* rig = scene.Find("Rig")->GetComponent<AnimationController>();
    rig->GetPoints();
    ASSERT_TRUE(rig->PistolPoint() && rig->RiflePoint() && rig->KnifePoint());
    EXPECT_EQ(rig->PistolPoint()->Path(), "Rig/Hips/Hand/PistolParent(Clone)");
    EXPECT_EQ(rig->RiflePoint()->Path(), "Rig/Hips/Hand/RiffleParent(Clone)");
    EXPECT_EQ(rig->KnifePoint()->Path(), "Rig/Hips/Leg/KnifeParent(Clone)");
    EXPECT_TRUE(game.log.Contains(
        LogLevel::Warning, "AnimationController on \"Rig\" has no Animator on its object; it plays nothing"));
    // Without an animator requests do nothing, and a reload still completes when aiming starts.
    EXPECT_EQ(rig->SetAnimation(MainAnimations::Idle, GunType::Pistol, 0.f), AnimationType::PistolIdle);
    bool refilled = false;
    // No clip can play here, so no clip event will come; aiming is what completes this reload.
    rig->Reload(GunType::Pistol, [&] { refilled = true; });
    ActionManager::AimActive.Raise(true);
    EXPECT_TRUE(refilled);
}

}  // namespace
}  // namespace ks
