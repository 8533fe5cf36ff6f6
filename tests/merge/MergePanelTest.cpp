// The buy buttons, the merge panel and the character preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "merge/BuyMergable.h"
#include "merge/CharacterVisual.h"
#include "merge/MergePanel.h"
#include "persistence/PrefManager.h"
#include "tests/merge/MergeFixture.h"

namespace ks::test {
namespace {

// Works the merge screen through its buttons and its preview character, then checks the slots,
// money, labels and models that result. The buy and start button tests add a panel of their own to
// the booted scene, while the preview tests boot the fixture's scene and call CharacterVisual
// directly. A boot has to come first in each test, because objects are then looked up by name. Gun
// changes are checked after a further engine frame, outfit changes straight after the call.
class MergePanelTest : public MergeFixture {
protected:
    // The merge screen with a panel: two buy buttons, three labels and the start button.
    void BootWithPanel() {
        BootMerge();
        GameObject& panel = scene->CreateGameObject("Merge Panel");
        GameObject& start = scene->CreateGameObject("Start Level Button", &panel.transform());
        Button& startButton = start.AddComponent<Button>();
        std::vector<Text*> labels;
        for (const char* name : {"Damage", "Fire Rate", "Health"}) {
            Text& text = scene->CreateGameObject(name, &panel.transform()).AddComponent<Text>();
            // A placeholder unlike the expected text, so the label checks pass only if the panel
            // has rewritten it.
            text.SetText("?");
            labels.push_back(&text);
        }
        for (auto [name, kind] : {std::pair{"Buy Weapon Button", MergableType::Weapon},
                                  std::pair{"Buy Outfit Button", MergableType::Outfit}}) {
            // The object stays dormant until its kind is set, so the component does not wake with
            // the wrong one.
            GameObject& object = scene->CreateDormant(name, &panel.transform());
            object.AddComponent<Button>();
            object.AddComponent<BuyMergable>().buyMergableButtonType = kind;
            scene->Wake(object);
        }
        // Woken only after its four references are set. This child, not the "Merge Panel" object
        // above it, is what the start button hides, so the button and labels sit beside it.
        GameObject& holder = scene->CreateDormant("Panel", &panel.transform());
        MergePanel& mergePanel = holder.AddComponent<MergePanel>();
        mergePanel.startLevelButton.Reset(&startButton);
        mergePanel.damageInfoText.Reset(labels[0]);
        mergePanel.fireRateInfoText.Reset(labels[1]);
        mergePanel.healthInfoText.Reset(labels[2]);
        scene->Wake(holder);
        // Runs past the 0.1 s at which the data manager announces the game data, so that start-up
        // is over before a test clicks.
        engine.RunFor(0.2);
    }
};

TEST_F(MergePanelTest, TheBuyButtonsFillTheFirstFreeCellsAndCostNothing) {
    BootWithPanel();
    PrefManager::SetMoney(250.f);
    // With Slot 1 taken, the weapon click must land in Slot 2 and the outfit click in Slot 3, both
    // at level 0.
    Place("Slot 1", MergableType::Outfit, 2);
    Get<Button>("Buy Weapon Button").Click();
    Get<Button>("Buy Outfit Button").Click();
    EXPECT_EQ(LevelIn("Slot 2"), 0);
    EXPECT_EQ(SlotNamed("Slot 2").Mergable()->MergableType(), MergableType::Weapon);
    EXPECT_EQ(LevelIn("Slot 3"), 0);
    EXPECT_EQ(SlotNamed("Slot 3").Mergable()->MergableType(), MergableType::Outfit);
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 250.f);

    // Full: the weapon slot, then nothing.
    Get<Button>("Buy Weapon Button").Click();
    Get<Button>("Buy Weapon Button").Click();
    EXPECT_EQ(LevelIn("Weapon Slot"), 0);
    // LevelIn gives -1 for an empty slot. The last click finds no free cell and a filled weapon
    // slot, and must not put a weapon where an outfit belongs.
    EXPECT_EQ(LevelIn("Outfit Slot"), -1);
}

TEST_F(MergePanelTest, TheStartButtonHidesThePanelAndStartsTheLevelOnce) {
    BootWithPanel();
    EXPECT_EQ(Get<Text>("Merge Panel/Damage").GetText(), "Damage: ");
    EXPECT_EQ(Get<Text>("Merge Panel/Fire Rate").GetText(), "Fire Rate: ");
    EXPECT_EQ(Get<Text>("Merge Panel/Health").GetText(), "Health: ");
    int starts = 0;
    bool hiddenFirst = false;
    GameObject& panel = Named("Merge Panel/Panel");
    // The panel's state is sampled inside the event. After Click returns, both the hiding and the
    // start have happened and their order could no longer be told.
    ActionManager::StartLevel.Add([&] {
        ++starts;
        hiddenFirst = !panel.ActiveSelf();
    });
    Get<Button>("Merge Panel/Start Level Button").Click();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(hiddenFirst) << "the panel is hidden before the level starts";
    EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(MergePanelTest, ThePreviewHoldsOneGunOnTheAnchorOfItsTypeOnTheUiLayer) {
    BootReady();
    CharacterVisual& preview = Get<CharacterVisual>("Preview");
    Transform& pistol = Named("Preview/Pistol Anchor").transform();
    Transform& rifle = Named("Preview/Rifle Anchor").transform();
    struct Case {
        const char* name;
        GunType type;
        GunModelType model;
        bool active;
        int pistols, rifles;
    };
    // The rows share one preview and build on each other: the second expects the first row's
    // pistol to be gone, and the last clears the shotgun.
    const Case cases[] = {
        {"a pistol", GunType::Pistol, GunModelType::Pistol2, true, 1, 0},
        {"a shotgun replaces it", GunType::Shotgun, GunModelType::Shotgun, true, 0, 1},
        {"two calls in a frame leave one gun", GunType::Shotgun, GunModelType::Shotgun, true, 0, 1},
        {"none", GunType::Pistol, GunModelType::Pistol2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.SetActiveGun(c.active, c.type, c.model);
        // The row is picked by its name, so renaming it would drop the second call. No frame runs
        // between the two calls.
        if (std::string(c.name).find("two calls") != std::string::npos)
            preview.SetActiveGun(c.active, c.type, c.model);
        // The children are counted after a frame, which gives a replaced gun time to go.
        engine.Frame();
        EXPECT_EQ(pistol.ChildCount(), c.pistols);
        EXPECT_EQ(rifle.ChildCount(), c.rifles);
        Transform* gun = c.pistols ? pistol.GetChild(0) : c.rifles ? rifle.GetChild(0) : nullptr;
        if (!gun) continue;
        EXPECT_EQ(gun->gameObject().Layer(), Layers::kUI);
        // The layer is checked on the parts as well as on the gun's root, since each object has a
        // layer of its own.
        for (Transform* part : gun->Children()) EXPECT_EQ(part->gameObject().Layer(), Layers::kUI);
    }
}

TEST_F(MergePanelTest, AnAnimatedPreviewHoldsTheGunOnItsCharactersPointsAndIdlesWithIt) {
    // Set before the boot, which builds the preview.
    animatedPreview = true;
    BootReady();
    CharacterVisual& preview = Get<CharacterVisual>("Preview");
    const Animator& animator = *Named("Preview").GetComponent<Animator>();
    struct Case {
        const char* name;
        GunType type;
        GunModelType model;
        const char* anchor;
        const char* idle;
    };
    const Case cases[] = {
        {"a pistol", GunType::Pistol, GunModelType::Pistol2, "Preview/Pistol Anchor", "PistolIdle"},
        {"a shotgun", GunType::Shotgun, GunModelType::Shotgun, "Preview/Rifle Anchor", "RifleIdle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.SetActiveGun(true, c.type, c.model);
        engine.Frame();
        EXPECT_EQ(Named(c.anchor).transform().ChildCount(), 1);
        // The shotgun row follows the pistol row on the same animator, so one frame must be enough
        // to change from PistolIdle to RifleIdle.
        EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName(c.idle));
    }
}

TEST_F(MergePanelTest, ThePreviewShowsExactlyOneOutfit) {
    BootReady();
    CharacterVisual& preview = Get<CharacterVisual>("Preview");
    struct Case {
        const char* name;
        bool active;
        int level;
        int shown;
    };
    // Outfits run from 0 to 6. Level 9 lies past the end and falls back to 0, as does an inactive
    // call whatever its level.
    const Case cases[] = {
        {"level 3", true, 3, 3},
        {"inactive shows the first", false, 5, 0},
        {"the top", true, 6, 6},
        {"a level without an outfit shows the first", true, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview.SetActiveOutfit(c.active, c.level);
        // All seven are checked, so an outfit left on by the row before fails the test as well as
        // a missing one.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(Named("Preview/Outfit " + std::to_string(i)).ActiveSelf(), i == c.shown) << i;
    }
    // The outfit equip slot dresses the preview through the merge manager.
    Place("Outfit Slot", MergableType::Outfit, 4);
    // The last row left outfit 0 showing, so outfit 4 can only come from the item just placed.
    EXPECT_TRUE(Named("Preview/Outfit 4").ActiveSelf());
    EXPECT_FALSE(Named("Preview/Outfit 0").ActiveSelf());
}

}  // namespace
}  // namespace ks::test
