// The authored scene "Main": it loads with its managers and their assets, and NextLevel reloads it.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/ObjectManager.h"
#include "levels/ZelmManagers.h"
#include "persistence/DataManager.h"
#include "persistence/PrefManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Loads the scene by name through the engine, runs one frame so that its objects come up, and then
// asks the live scene and the singletons what exists. The second half goes through the game's own
// NextLevel and one more frame, so it covers the reload as well as the first load.
class MainSceneTest : public test::GameTest {};

TEST_F(MainSceneTest, LoadsWithItsManagersAndReloadsOnNextLevel) {
    game.engine.LoadScene("Main");
    game.engine.Frame();
    Scene& scene = game.ActiveScene();
    for (const auto& line : game.log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    ASSERT_NE(scene.FindFirstObjectOfType<GameManager>(), nullptr);
    ASSERT_NE(scene.FindFirstObjectOfType<DataManager>(), nullptr);
    ZelmManagers* managers = scene.FindFirstObjectOfType<ZelmManagers>();
    ASSERT_NE(managers, nullptr);
    EXPECT_NE(managers->LevelManager(), nullptr);
    EXPECT_NE(managers->PrefabManger(), nullptr);
    EXPECT_NE(managers->MaterialManager(), nullptr);
    Camera* ortho = ObjectManager::Instance().OrthoCamera();
    ASSERT_NE(ortho, nullptr);
    EXPECT_TRUE(ortho->orthographic);

    game.engine.RunFor(1.0);
    GameManager::Instance().NextLevel();
    game.engine.Frame();
    // One load comes from the test's own LoadScene and one from NextLevel.
    EXPECT_EQ(game.loads["Main"], 2);
    EXPECT_EQ(PrefManager::GetLevel(), 2);
    // The active scene is asked for again, because `scene` was taken before the reload.
    EXPECT_NE(game.ActiveScene().FindFirstObjectOfType<GameManager>(), nullptr);
}

}  // namespace
}  // namespace ks
