// The event hub: every slot traced under its name, the one-step clear, raise and query semantics (order,
// value taken at the raise, repeats, last provider wins, assignment), owners, and the trace's arguments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "levels/CoverWall.h"
#include "levels/EnemyWave.h"
#include "persistence/GameData.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Records each value it receives in call order, so one vector comparison checks both how often it
// was called and with what. Being a Component, it can also be handed to Add as the owner of a
// handler.
class Listener : public Component {
public:
    std::vector<bool> aims;
    void OnAimActive(bool active) { aims.push_back(active); }
};

// The slots are static members and so outlive a single test. Several tests below assert absolute
// handler counts or call a query that must have no provider, which holds only when the hub is
// empty at the start of each test.
class HubTest : public test::GameTest {};

// The trace is where slot names show: scenario scripts stop on them and tests read them. Every slot of
// the hub has a case, so a slot added without one, or one constructed under another slot's name, fails.
TEST_F(HubTest, EveryRaiseAndQueryIsTracedUnderItsOwnSlotName) {
    struct Case {
        // Holds the slot's address, because the check is one of identity: the registry must hand
        // back this very object for the name.
        const HubSlot* slot;
        const char* name;
        // An empty function marks a slot that is checked in the registry but not raised here.
        std::function<void()> use;
    };
    using AM = ActionManager;
    // Declared before the table because the OnDataReaded case captures it by reference and uses it
    // when the loop runs.
    GameData data;
    const Case cases[] = {
        {&AM::GetItemFromPool, "GetItemFromPool",
         [] { AM::GetItemFromPool.Call(PoolType::PistolBullet, Vector3(), nullptr); }},
        {&AM::ReturnItemToPool, "ReturnItemToPool",
         [] { AM::ReturnItemToPool.Raise(nullptr, PoolType::BigBomb); }},
        {&AM::GetParticle, "GetParticle",
         [] { AM::GetParticle.Call(ParticleType::Confetti, Vector3(), nullptr); }},
        {&AM::ReturnParticleToPool, "ReturnParticleToPool",
         [] { AM::ReturnParticleToPool.Raise(nullptr, ParticleType::Confetti, 1.f); }},
        {&AM::UpgradePlayer, "UpgradePlayer", [] { AM::UpgradePlayer.Raise(UpgradeType::TestUpgrade); }},
        {&AM::GameData, "GameData", [] { AM::GameData.Call(); }},
        {&AM::OnDataReaded, "OnDataReaded", [&data] { AM::OnDataReaded.Raise(data, true); }},
        {&AM::UpdateData, "UpdateData", [] { AM::UpdateData.Raise(); }},
        {&AM::SetMoney, "SetMoney", [] { AM::SetMoney.Raise(5.f); }},
        {&AM::SetPlayerState, "SetPlayerState", [] { AM::SetPlayerState.Raise(PlayerState::Cover); }},
        {&AM::SetCamera, "SetCamera",
         [] { AM::SetCamera.Raise(PlayerState::FirstPerson, nullptr, CameraArrived(), nullptr, nullptr); }},
        {&AM::Fired, "Fired", [] { AM::Fired.Raise(); }},
        {&AM::AimActive, "AimActive", [] { AM::AimActive.Raise(true); }},
        {&AM::GetPlayerTransform, "GetPlayerTransform", [] { AM::GetPlayerTransform.Call(); }},
        {&AM::WaveClear, "WaveClear", [] { AM::WaveClear.Raise(nullptr); }},
        {&AM::CrossOnEnemy, "CrossOnEnemy", [] { AM::CrossOnEnemy.Raise(false); }},
        {&AM::UpdatePlayerPath, "UpdatePlayerPath", [] { AM::UpdatePlayerPath.Raise(nullptr, {}); }},
        {&AM::MergablePurchased, "MergablePurchased",
         [] { AM::MergablePurchased.Raise(MergableType::Outfit); }},
        {&AM::ActiveDragable, "ActiveDragable", [] { AM::ActiveDragable.Raise(nullptr); }},
        {&AM::Merged, "Merged", nullptr},  // its Slot is merge/'s type; the merge tests raise it
        {&AM::SetActiveGun, "SetActiveGun", [] { AM::SetActiveGun.Raise(GunType::SMG, GunModelType::SMG); }},
        {&AM::SetActiveOutfit, "SetActiveOutfit", [] { AM::SetActiveOutfit.Raise(3); }},
        {&AM::StartLevel, "StartLevel", [] { AM::StartLevel.Raise(); }},
        {&AM::PlayerReload, "PlayerReload", [] { AM::PlayerReload.Raise(); }},
        {&AM::MedkitUsed, "MedkitUsed", [] { AM::MedkitUsed.Raise(); }},
        {&AM::SetWeaponsActive, "SetWeaponsActive", [] { AM::SetWeaponsActive.Raise(true); }},
    };
    // Comparing with the registry's size makes a newly added slot fail here until it has a row.
    // The check does not stop the test, so the existing rows are still tried.
    EXPECT_EQ(std::size(cases), HubRegistry::Slots().size()) << "every slot of the hub needs a case";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A slot constructed under another name would leave this lookup with no result or with a
        // different address, even though the slot itself worked.
        EXPECT_EQ(HubRegistry::Find(c.name), c.slot);
        // Merged gets this far: its name is checked against the registry, and the trace checks are
        // skipped.
        if (!c.use) continue;
        // Emptied before each use, so that the count of one below belongs to this case alone.
        game.trace.lines.clear();
        c.use();
        // This must stop the test on failure, since front() on an empty vector is undefined. The
        // hub may have no handlers here, so the line has to come from the raise itself and not
        // from a listener.
        ASSERT_EQ(game.trace.lines.size(), 1u) << "one line per raise or call, listened to or not";
        const std::string& line = game.trace.lines.front();
        // The slot's own kind selects the expected word: GetPlayerTransform is called and traced
        // as "query", AimActive is raised and traced as "hub".
        const std::string kind = c.slot->Kind() == HubSlotKind::Query ? "query" : "hub";
        EXPECT_NE(line.find("\"kind\": \"" + kind + "\""), std::string::npos) << line;
        // The quotes on both sides are part of the search text, so a longer slot name that merely
        // contains this one does not match.
        EXPECT_NE(line.find("\"slot\": \"" + std::string(c.name) + "\""), std::string::npos) << line;
    }
}

// Works in three steps: put one handler in every slot, prove that none was forgotten, then clear
// once and look at all of them again. A new slot needs a line in the filling part too, or the
// middle step fails.
TEST_F(HubTest, ClearEmptiesEverySlotIncludingTheAssignedGameData) {
    Scene& scene = game.NewScene();
    Listener& owner = scene.CreateGameObject("Owner").AddComponent<Listener>();
    GameData data;
    ActionManager::GetItemFromPool.Add([](PoolType, Vector3, Transform*) -> GameObject* { return nullptr; });
    ActionManager::ReturnItemToPool.Add([](GameObject*, PoolType) {});
    ActionManager::GetParticle.Add([](ParticleType, Vector3, Transform*) -> GameObject* { return nullptr; });
    ActionManager::ReturnParticleToPool.Add([](GameObject*, ParticleType, float) {});
    ActionManager::UpgradePlayer.Add([](UpgradeType) {});
    // Filled with Set where the other slots use Add, so the clear is shown to remove an assigned
    // provider as well.
    ActionManager::GameData.Set(owner, [&data]() -> GameData* { return &data; });
    ActionManager::OnDataReaded.Add([](GameData&, bool) {});
    ActionManager::UpdateData.Add([] {});
    ActionManager::SetMoney.Add([](float) {});
    ActionManager::SetPlayerState.Add([](PlayerState) {});
    ActionManager::SetCamera.Add(
        [](PlayerState, Transform*, const CameraArrived&, Transform*, CoverWall*) {});
    ActionManager::Fired.Add([] {});
    // Bound to an owner that stays alive through the test, so the silence checked at the end can
    // come only from the clear and not from a dead owner.
    ActionManager::AimActive.Add(owner, &Listener::OnAimActive);
    ActionManager::GetPlayerTransform.Add([]() -> Transform* { return nullptr; });
    ActionManager::WaveClear.Add([](EnemyWave*) {});
    ActionManager::CrossOnEnemy.Add([](bool) {});
    ActionManager::UpdatePlayerPath.Add([](Transform*, const std::vector<Ref<CoverWall>>&) {});
    ActionManager::MergablePurchased.Add([](MergableType) {});
    ActionManager::ActiveDragable.Add([](ActiveDragable*) {});
    // Subscribing needs no more than a pointer to Slot, so Merged can be filled here although the
    // table above does not raise it.
    ActionManager::Merged.Add([](Slot*, MergableType, int) {});
    ActionManager::SetActiveGun.Add([](GunType, GunModelType) {});
    ActionManager::SetActiveOutfit.Add([](int) {});
    ActionManager::StartLevel.Add([] {});
    ActionManager::PlayerReload.Add([] {});
    ActionManager::MedkitUsed.Add([] {});
    ActionManager::SetWeaponsActive.Add([](bool) {});
    // Without this guard a slot left out above would be empty from the start and would pass the
    // check after the clear without proving anything.
    for (HubSlot* slot : HubRegistry::Slots())
        ASSERT_FALSE(slot->IsEmpty()) << slot->Name() << " was not filled";

    ActionManager::ClearActionManagerData();

    for (HubSlot* slot : HubRegistry::Slots()) EXPECT_TRUE(slot->IsEmpty()) << slot->Name();
    // The provider would have returned the address of data, so a null result shows that it was not
    // asked or that its answer was not used.
    EXPECT_EQ(ActionManager::GameData.Call(), nullptr) << "a cleared query yields none";
    // Emptiness alone would not show that raising is still allowed, so the cleared event is raised
    // once more and the owner's list must stay empty.
    ActionManager::AimActive.Raise(true);
    EXPECT_TRUE(owner.aims.empty()) << "a cleared event is a no-op";
}

TEST_F(HubTest, RaiseCallsHandlersInOrderWithTheArguments) {
    std::vector<std::string> calls;
    // Writing the arguments as names lets one string prove that both arrived in their positions:
    // Riffle and AK47 give "first Riffle AK47".
    ActionManager::SetActiveGun.Add([&](GunType type, GunModelType model) {
        calls.push_back("first " + std::string(EnumName(type)) + " " + std::string(EnumName(model)));
    });
    ActionManager::SetActiveGun.Add([&](GunType, GunModelType) { calls.push_back("second"); });
    ActionManager::SetActiveGun.Raise(GunType::Riffle, GunModelType::AK47);
    // The vector comparison fixes the order as well as the number of calls: handlers run in the
    // order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first Riffle AK47", "second"}));
}

TEST_F(HubTest, AHandlerAddedDuringARaiseIsNotCalledInThatRaise) {
    int outer = 0;
    int late = 0;
    // The first raise makes outer 1 and adds the second handler, which does not run yet. The
    // second raise makes outer 2 and calls that handler once, so late ends at 1.
    ActionManager::StartLevel.Add([&] {
        ++outer;
        // The condition limits the adding to the first raise. Otherwise the second raise would add
        // a third handler, and each later raise one more.
        if (outer == 1) ActionManager::StartLevel.Add([&] { ++late; });
    });
    ActionManager::StartLevel.Raise();
    EXPECT_EQ(late, 0) << "the raise works on the list value it took";
    // The late handler is already in the slot at this point, so its silence came from the running
    // raise and not from a lost subscription.
    EXPECT_EQ(ActionManager::StartLevel.HandlerCount(), 2u);
    ActionManager::StartLevel.Raise();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(outer, 2);
}

TEST_F(HubTest, AClearDuringARaiseLetsThatRaiseFinish) {
    int calls = 0;
    // The slot's list is emptied while this handler is still executing and another one waits
    // behind it. The raise therefore has to keep its own hold on the handlers, or the running
    // closure could be destroyed beneath it.
    ActionManager::PlayerReload.Add([&] {
        ++calls;
        ActionManager::ClearActionManagerData();
    });
    ActionManager::PlayerReload.Add([&] { ++calls; });
    ActionManager::PlayerReload.Raise();
    // One call from the handler that clears and one from the handler after it, which had already
    // left the slot when its turn came.
    EXPECT_EQ(calls, 2);
    // Finishing the raise must not write the old list back into the slot.
    EXPECT_TRUE(ActionManager::PlayerReload.IsEmpty());
}

TEST_F(HubTest, AHandlerAddedThreeTimesIsCalledThreeTimes) {
    Scene& scene = game.NewScene();
    Listener& dragable = scene.CreateGameObject("Dragable").AddComponent<Listener>();
    // The same owner and method are added each time. The hub does not merge equal subscriptions,
    // so code that subscribes again without a clear gets its handler called once more per raise.
    for (int i = 0; i < 3; ++i) ActionManager::AimActive.Add(dragable, &Listener::OnAimActive);
    ActionManager::AimActive.Raise(false);
    EXPECT_EQ(dragable.aims, (std::vector<bool>{false, false, false}));
}

TEST_F(HubTest, HandlersOfDeactivatedOwnersRunAndOfDestroyedOwnersAreSkippedAndDropped) {
    Scene& scene = game.NewScene();
    Listener& pooled = scene.CreateGameObject("Pooled").AddComponent<Listener>();
    Listener& dead = scene.CreateGameObject("Dead").AddComponent<Listener>();
    ActionManager::AimActive.Add(pooled, &Listener::OnAimActive);
    ActionManager::AimActive.Add(dead, &Listener::OnAimActive);
    // Deactivation leaves the subscription in place, so a handler that should do nothing while its
    // object is inactive has to check that itself.
    pooled.gameObject().SetActive(false);
    // From here on the reference dead points to a destroyed component, which is why the test
    // judges it by the handler count and does not read its aims.
    scene.DestroyImmediate(dead.gameObject());

    ActionManager::AimActive.Raise(true);
    EXPECT_EQ(pooled.aims, std::vector<bool>{true}) << "an inactive owner still hears the hub";
    // Read after the raise, so this fixes only that the handler is gone by then, not whether it
    // went at the destruction or during the raise.
    EXPECT_EQ(ActionManager::AimActive.HandlerCount(), 1u) << "the destroyed owner's handler is dropped";
}

TEST_F(HubTest, QueryUsesTheLastProviderAndEmptyYieldsNone) {
    Scene& scene = game.NewScene();
    GameObject& first = scene.CreateGameObject("First");
    GameObject& second = scene.CreateGameObject("Second");
    int asked = 0;
    // Asked before any provider is added; a query without providers is a valid call and gives
    // null.
    EXPECT_EQ(ActionManager::GetPlayerTransform.Call(), nullptr);
    ActionManager::GetPlayerTransform.Add([&]() -> Transform* {
        ++asked;
        return &first.transform();
    });
    ActionManager::GetPlayerTransform.Add([&]() -> Transform* {
        ++asked;
        return &second.transform();
    });
    // Both providers return a valid transform, so the result shows which one wins: the one added
    // last.
    EXPECT_EQ(ActionManager::GetPlayerTransform.Call(), &second.transform());
    // The first provider's answer is discarded but its side effects still happen, so adding a
    // second provider does not replace the first.
    EXPECT_EQ(asked, 2) << "every provider runs";
}

TEST_F(HubTest, GameDataIsSetByAssignment) {
    Scene& scene = game.NewScene();
    GameObject& owner = scene.CreateGameObject("Data");
    GameData a, b;
    ActionManager::GameData.Set(owner, [&]() -> GameData* { return &a; });
    ActionManager::GameData.Set(owner, [&]() -> GameData* { return &b; });
    // The count is what tells Set from Add: two added providers would also answer with b, because
    // the last one wins, but they would leave a count of 2.
    EXPECT_EQ(ActionManager::GameData.HandlerCount(), 1u);
    EXPECT_EQ(ActionManager::GameData.Call(), &b);
}

TEST_F(HubTest, SlotsNobodyUsesWorkLikeAnyOther) {
    struct Case {
        const char* slot;
        // The counter is passed in by reference so that each row can hook its own handler up to
        // the loop's local variable.
        std::function<void(int&)> subscribe;
        std::function<void()> raise;
    };
    GameData data;
    const Case cases[] = {
        {"SetMoney", [](int& n) { ActionManager::SetMoney.Add([&n](float) { ++n; }); },
         [] { ActionManager::SetMoney.Raise(5.f); }},
        {"SetPlayerState", [](int& n) { ActionManager::SetPlayerState.Add([&n](PlayerState) { ++n; }); },
         [] { ActionManager::SetPlayerState.Raise(PlayerState::Cover); }},
        {"Fired", [](int& n) { ActionManager::Fired.Add([&n] { ++n; }); },
         [] { ActionManager::Fired.Raise(); }},
        {"UpgradePlayer", [](int& n) { ActionManager::UpgradePlayer.Add([&n](UpgradeType) { ++n; }); },
         [] { ActionManager::UpgradePlayer.Raise(UpgradeType::TestUpgrade); }},
        {"ReturnParticleToPool",
         [](int& n) {
             ActionManager::ReturnParticleToPool.Add([&n](GameObject*, ParticleType, float) { ++n; });
         },
         [] { ActionManager::ReturnParticleToPool.Raise(nullptr, ParticleType::Confetti, 1.f); }},
        {"GetParticle",
         [](int& n) {
             ActionManager::GetParticle.Add([&n](ParticleType, Vector3, Transform*) -> GameObject* {
                 ++n;
                 return nullptr;
             });
         },
         [] { ActionManager::GetParticle.Call(ParticleType::Confetti, Vector3(), nullptr); }},
        {"GameData",
         [&data](int& n) {
             // Uses Add, although the game data query also offers Set, to show that the slot
             // accepts ordinary subscription too.
             ActionManager::GameData.Add([&n, &data]() -> GameData* {
                 ++n;
                 return &data;
             });
         },
         [] { ActionManager::GameData.Call(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // The handlers keep a reference to this variable, and the loop does not clear the hub
        // between rows. Each slot may therefore have only one row, or an earlier handler would
        // write to a counter that has ended.
        int calls = 0;
        c.subscribe(calls);
        c.raise();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HubTest, EveryRaiseAndQueryIsTracedWithItsArguments) {
    Scene& scene = game.NewScene();
    GameObject& bullet = scene.CreateGameObject("Bullet");
    // The object's name matters here, because the trace writes a game object by its name and the
    // checks below look for "Bullet".
    ActionManager::GetItemFromPool.Add([&](PoolType, Vector3, Transform*) { return &bullet; });

    ActionManager::AimActive.Raise(true);  // traced though nobody listens
    ActionManager::ReturnItemToPool.Raise(&bullet, PoolType::PistolBullet);
    ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, Vector3(1.f, 2.f, 3.f), nullptr);
    // Nobody provides a transform in this test, so this call covers the trace of a query without
    // an answer.
    ActionManager::GetPlayerTransform.Call();

    const auto hub = game.TraceOf("hub");
    // The two raises and the two calls are kept apart by kind, each in the order they happened.
    // The sizes must hold before the lines are indexed.
    ASSERT_EQ(hub.size(), 2u);
    EXPECT_NE(hub[0].find("\"slot\": \"AimActive\", \"args\": [true]"), std::string::npos) << hub[0];
    EXPECT_NE(hub[1].find("\"args\": [\"Bullet\", \"PistolBullet\"]"), std::string::npos) << hub[1];
    const auto query = game.TraceOf("query");
    ASSERT_EQ(query.size(), 2u);
    // Shows three forms in one line: an enumeration by its name, a vector as an array with whole
    // numbers written without decimals, and a null pointer as null.
    EXPECT_NE(query[0].find("\"args\": [\"PistolBullet\", [1, 2, 3], null]"), std::string::npos) << query[0];
    EXPECT_NE(query[0].find("\"result\": \"Bullet\""), std::string::npos) << query[0];
    // A query without a provider still writes its line, with null as the result.
    EXPECT_NE(query[1].find("\"result\": null"), std::string::npos) << query[1];
}

}  // namespace
}  // namespace ks
