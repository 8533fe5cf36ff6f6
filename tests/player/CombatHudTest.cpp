// The combat HUD: the crosshair's colours, the fire button that raises AimActive(true) once until aiming
// ends, the attack panel's magazine, kill and health displays from the fight's start, its reload
// button, and the medkit count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/AttackPanel.h"
#include "player/FireButton.h"
#include "player/Medkit.h"
#include "tests/player/PlayerRig.h"

namespace ks {
namespace {

// Builds a 200 by 200 widget centred at the given offset from its parent's centre. The components
// text follows the RectTransform and so begins with a comma; the children text fills an empty
// array and must not.
std::string Widget(const std::string& name, const std::string& position, const std::string& components,
                   const std::string& children = "") {
    std::string out = R"({"name": ")";
    out += name;
    out += R"(", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
        "anchoredPosition": )";
    out += position;
    out += R"(, "sizeDelta": [200, 200], "pivot": [0.5, 0.5]})";
    out += components;
    out += R"(], "children": [)";
    out += children;
    out += "]}";
    return out;
}

std::string HudJson() {
    std::string hud = R"(, {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Canvas", "referenceResolution": [1080, 1920]}],
        "children": [)";
    // The crosshair has an image of its own besides Dot and Ring, so a test can see which of them
    // the event colours.
    hud += Widget("Crosshair", "[0, 0]", R"(, {"type": "Image"}, {"type": "Crosshair"})",
                  Widget("Dot", "[0, 0]", R"(, {"type": "Image", "raycastTarget": false})") + ", " +
                      Widget("Ring", "[0, 0]", R"(, {"type": "Image", "raycastTarget": false})"));
    hud += ", ";
    hud += Widget("Fire Button", "[300, -700]", R"(, {"type": "Image"}, {"type": "FireButton"})");
    hud += ", ";
    // The panel finds its parts by their full path from Canvas, so renaming a widget here means
    // changing the matching ref too.
    hud += Widget("Attack Panel", "[0, 700]",
                  R"(, {"type": "AttackPanel", "healthBarImage": {"ref": "Canvas/Attack Panel/Health Bar"},
                      "reloadButton": {"ref": "Canvas/Attack Panel/Reload Button"},
                      "magazineText": {"ref": "Canvas/Attack Panel/Magazine Text"},
                      "killedEnemyCount": {"ref": "Canvas/Attack Panel/Kill Text"}})",
                  Widget("Health Bar", "[0, 0]", R"(, {"type": "Image", "imageType": "Filled"})") + ", " +
                      Widget("Magazine Text", "[0, 0]", R"(, {"type": "Text"})") + ", " +
                      Widget("Kill Text", "[0, 0]", R"(, {"type": "Text"})") + ", " +
                      Widget("Reload Button", "[-300, -500]", R"(, {"type": "Image"}, {"type": "Button"})"));
    hud += ", ";
    hud += Widget("Medkit Button", "[-300, -700]",
                  R"(, {"type": "Image"}, {"type": "Button"}, {"type": "Medkit", "medkitCount": 2,
                      "medkitCountText": {"ref": "Canvas/Medkit Button/Count"}})",
                  Widget("Count", "[0, 0]", R"(, {"type": "Text", "raycastTarget": false})"));
    hud += "]}";
    return hud;
}

class CombatHudTest : public test::PlayerRigTest {
protected:
    void SetUp() override {
        // The HUD is passed as extra scene text beside the usual player rig, so the widgets work
        // with a real player.
        Build({{CoverType::RightCover}}, HudJson());
        // Gives the player a pistol, whose magazine of 12 is what the attack panel shows later.
        ActionManager::SetActiveGun.Raise(GunType::Pistol, GunModelType::Pistol1);
    }
    // A tap on a widget: press at its centre, release the next frame.
    void Tap(Vector2 screenPoint) {
        Press(screenPoint);
        Release(screenPoint);
    }
    Image& ImageOf(std::string_view path) { return *Named(path).GetComponent<Image>(); }
    std::string TextOf(std::string_view path) { return Named(path).GetComponent<Text>()->GetText(); }

    // Screen points are the canvas centre (540, 960) plus the offsets in HudJson, here (840, 260).
    // The reload button is nested, so the panel's 700 is added as well: (240, 960 + 700 - 500) =
    // (240, 1160). Move a widget there and its point has to follow.
    static constexpr Vector2 kFireButton{540 + 300, 960 - 700};
    static constexpr Vector2 kReloadButton{540 - 300, 960 + 700 - 500};
    static constexpr Vector2 kMedkit{540 - 300, 960 - 700};
};

TEST_F(CombatHudTest, TheCrosshairTurnsRedAndWhiteWithTheEvent) {
    struct Case {
        bool onEnemy;
        Color color;
    };
    const Case cases[] = {{true, Color::Red()}, {false, Color::White()}, {true, Color::Red()}};
    for (const Case& c : cases) {
        ActionManager::CrossOnEnemy.Raise(c.onEnemy);
        for (const char* image : {"Canvas/Crosshair/Dot", "Canvas/Crosshair/Ring"})
            EXPECT_EQ(ImageOf(image).GetColor(), c.color) << image << " " << c.onEnemy;
        // Read after red and after white alike, so colouring the parent image by mistake fails on
        // the first case.
        EXPECT_EQ(ImageOf("Canvas/Crosshair").GetColor(), Color::White()) << "its own image is left alone";
    }
}

TEST_F(CombatHudTest, TheFireButtonAimsOnceUntilAimingEnds) {
    std::vector<bool> aims;
    // This listener also hears the AimActive(false) that the test raises itself, which is why
    // false stands between the two presses in the last check.
    ActionManager::AimActive.Add([&](bool active) { aims.push_back(active); });
    Tap(kFireButton);
    Tap(kFireButton);
    // Lets the fade finish, so the third tap tests a button that is already invisible and must
    // still do nothing.
    game.engine.RunFor(0.3);
    Tap(kFireButton);
    EXPECT_EQ(aims, (std::vector<bool>{true})) << "taps while pressed do nothing";
    EXPECT_NEAR(ImageOf("Canvas/Fire Button").Alpha(), 0.f, 1e-5f) << "faded out";

    ActionManager::AimActive.Raise(false);
    game.engine.RunFor(0.3);
    EXPECT_NEAR(ImageOf("Canvas/Fire Button").Alpha(), 1.f, 1e-5f) << "back";
    Tap(kFireButton);
    EXPECT_EQ(aims, (std::vector<bool>{true, false, true}));
}

TEST_F(CombatHudTest, TheAttackPanelShowsNothingBeforeTheFightThenTheMagazineKillsAndHealth) {
    // Several frames pass without a start, so an empty text means that the panel waits for the
    // fight and not that it had no time to draw.
    game.engine.RunFor(0.1);
    EXPECT_EQ(TextOf("Canvas/Attack Panel/Magazine Text"), "") << "before the fight";
    GameManager::Instance().GameStart.Raise();
    game.engine.Frame();
    EXPECT_EQ(TextOf("Canvas/Attack Panel/Magazine Text"), "12/12");
    EXPECT_EQ(TextOf("Canvas/Attack Panel/Kill Text"), "0/0") << "no level in this scene";
    // The count is changed directly, with no event raised, so the new text shows that the panel
    // reads the values again as frames run.
    Player().WeaponSettings()->bulletCount = 7;
    Player().AddKill();
    game.engine.Frame();
    EXPECT_EQ(TextOf("Canvas/Attack Panel/Magazine Text"), "7/12");
    // The number after the slash stays 0 because there is no level, while the kill is counted all
    // the same.
    EXPECT_EQ(TextOf("Canvas/Attack Panel/Kill Text"), "1/0");

    struct Case {
        float health, full, fill;
    };
    // The fill is health / full held between 0 and 1: 250 / 500 = 0.5, -40 gives 0, and 900 / 500
    // = 1.8 gives 1. A full health of 0 gives an empty bar and no division by zero.
    const Case cases[] = {{250, 500, 0.5f}, {-40, 500, 0.f}, {900, 500, 1.f}, {10, 0, 0.f}};
    for (const Case& c : cases) {
        Player().PlayerData().playerHealth = c.health;
        Player().PlayerData().playerHealthMax = c.full;
        game.engine.Frame();
        EXPECT_FLOAT_EQ(ImageOf("Canvas/Attack Panel/Health Bar").FillAmount(), c.fill)
            << c.health << "/" << c.full;
    }
}

TEST_F(CombatHudTest, TheReloadButtonRaisesPlayerReloadEvenWithAFullMagazine) {
    int reloads = 0;
    ActionManager::PlayerReload.Add([&] { ++reloads; });
    Tap(kReloadButton);
    EXPECT_EQ(reloads, 1);
    // The magazine is full, so the event goes out but no reload starts: the button does not judge
    // the magazine, the player does.
    EXPECT_FALSE(Named("Player/Body").GetComponent<AnimationController>()->Reloading())
        << "the player ignores it";
}

TEST_F(CombatHudTest, EachMedkitPressCountsDownAndHeals) {
    EXPECT_EQ(TextOf("Canvas/Medkit Button/Count"), "2");
    int used = 0;
    ActionManager::MedkitUsed.Add([&] { ++used; });
    // The scene starts with 2 medkits, so the third press takes the shown count below zero.
    const std::vector<std::string> shown = {"1", "0", "-1"};
    for (const std::string& count : shown) {
        // Health is lowered before each press; otherwise the later presses would find 500 already
        // there and prove nothing about healing.
        Player().SetHealth(300.f);
        Tap(kMedkit);
        EXPECT_EQ(TextOf("Canvas/Medkit Button/Count"), count);
        EXPECT_EQ(Player().PlayerData().playerHealth, 500.f) << count << ": healed, also past zero";
    }
    // MedkitUsed is raised on each of the three presses, including the one made at a count of 0.
    EXPECT_EQ(used, 3);
}

}  // namespace
}  // namespace ks
