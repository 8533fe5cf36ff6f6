// The bot's lookups by name: FindAll finds in one walk what Get finds name by name (the first object of
// each name in hierarchy order, inactive ones too, nothing for a name not there, a path followed), keeps
// what is still found, and finds again after a reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/Seen.h"
#include "engine/runtime/Engine.h"

namespace ks::autoplay {
namespace {

class SeenTest : public testing::Test {
protected:
    SeenTest() { Build(engine.CreateEmptyScene("T")); }

    // Two panels of slots; the second panel repeats "Slot 2" and has an inactive "Slot 5".
    static void Build(Scene& scene) {
        GameObject& canvas = scene.CreateGameObject("Canvas");
        GameObject& grid = scene.CreateGameObject("Grid", &canvas.transform());
        for (int i = 1; i <= 3; ++i) scene.CreateGameObject("Slot " + std::to_string(i), &grid.transform());
        GameObject& spare = scene.CreateGameObject("Spare", &canvas.transform());
        scene.CreateGameObject("Slot 2", &spare.transform());
        scene.CreateGameObject("Slot 5", &spare.transform()).SetActive(false);
        scene.CreateGameObject("Slot 10");
    }

    static std::vector<Seen> Names() {
        std::vector<Seen> seen;
        for (const char* name :
             {"Slot 10", "Slot 2", "Slot 4", "Slot 5", "Slot 1", "Canvas/Spare/Slot 2", "Canvas", "Slot 2"})
            seen.emplace_back(name);
        return seen;
    }

    // What Get finds, one name at a time.
    static std::vector<GameObject*> OneByOne(const Scene& scene) {
        std::vector<GameObject*> found;
        for (Seen& s : Names()) found.push_back(s.Get(scene));
        return found;
    }

    static std::vector<GameObject*> InOneWalk(const Scene& scene, std::vector<Seen>& seen) {
        std::vector<Seen*> pending;
        Seen::FindAll(scene, seen, pending);
        std::vector<GameObject*> found;
        for (const Seen& s : seen) found.push_back(s.Found());
        return found;
    }

    Engine engine;
};

TEST_F(SeenTest, OneWalkFindsWhatGetFindsNameByName) {
    const Scene& scene = *engine.ActiveScene();
    const std::vector<GameObject*> expected = OneByOne(scene);
    ASSERT_EQ(expected[2], nullptr) << "no Slot 4";
    ASSERT_NE(expected[3], nullptr) << "an inactive object is found too";
    ASSERT_NE(expected[1], expected[5]) << "the path names the second Slot 2";
    std::vector<Seen> seen = Names();
    EXPECT_EQ(InOneWalk(scene, seen), expected);
}

TEST_F(SeenTest, FoundObjectsAreKeptAndFoundAgainInANewScene) {
    std::vector<Seen> seen = Names();
    const std::vector<GameObject*> first = InOneWalk(*engine.ActiveScene(), seen);
    GameObject* slot1 = first[4];
    slot1->SetName("Renamed");
    EXPECT_EQ(InOneWalk(*engine.ActiveScene(), seen)[4], slot1) << "a handle that still holds is kept";

    Scene& next = engine.CreateEmptyScene("U");
    Build(next);
    const std::vector<GameObject*> again = InOneWalk(next, seen);
    EXPECT_EQ(again, OneByOne(next));
    for (GameObject* object : again)
        if (object) {
            EXPECT_EQ(&object->scene(), &next);
        }
}

}  // namespace
}  // namespace ks::autoplay
