// Paths: GetPath yields the points' world positions at the time of the call, in list order; GetPoints
// appends the path object's children without clearing.
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "levels/CoverWall.h"
#include "levels/PathController.h"
#include "levels/TargetPointPath.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

// Compares component by component, so a failure names the axis, with a 1e-4 tolerance for the
// rounding that rotated parents bring in. The checks are not fatal: a caller must assert the
// path's size before it indexes the array.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Adds nothing of its own; each test takes `game` from the base fixture and opens a scene with it
// before creating objects.
class PathControllerTest : public test::GameTest {};

TEST_F(PathControllerTest, APathWithNoPointsYieldsAnEmptyArray) {
    Scene& scene = game.NewScene();
    PathController& path = scene.CreateGameObject("Path").AddComponent<PathController>();
    EXPECT_TRUE(path.GetPath(nullptr).empty());
}

TEST_F(PathControllerTest, GetPathReadsCurrentWorldPositionsInListOrderWhateverTheArgument) {
    Scene& scene = game.NewScene();
    GameObject& level = scene.CreateGameObject("Level");
    GameObject& pathObject = scene.CreateGameObject("Cover", &level.transform());
    CoverWall& cover = pathObject.AddComponent<CoverWall>();
    GameObject& a = scene.CreateGameObject("A", &pathObject.transform());
    GameObject& b = scene.CreateGameObject("B", &pathObject.transform());
    // The points get local positions under "Level/Cover", so that moving or turning the level
    // later must show in the path although the points themselves are never touched again.
    a.transform().SetLocalPosition({1, 0, 0});
    b.transform().SetLocalPosition({0, 0, 2});
    // Listed against child order, so list order (not hierarchy order) must win.
    cover.pathPoints = {Ref<Transform>(&b.transform()), Ref<Transform>(&a.transform())};
    GameObject& player = scene.CreateGameObject("Player");

    // Moved and turned only after the points were listed: positions cached when the list was set
    // would fail the checks below.
    level.transform().SetPosition({10, 0, 0});
    level.transform().SetEulerAngles({0, 90, 0});
    const std::vector<Vector3> path = cover.GetPath(&player.transform());
    ASSERT_EQ(path.size(), 2u);
    // A quarter turn about y takes local +z to world +x and local +x to world -z.
    ExpectNear(path[0], {12, 0, 0});
    // A's local (1, 0, 0) turns into (0, 0, -1) and the level's (10, 0, 0) is added. B, listed
    // first, goes from (0, 0, 2) to (2, 0, 0) and so to (12, 0, 0).
    ExpectNear(path[1], {10, 0, -1});

    // Only the position changes and the quarter turn stays: B becomes (2, 0, 0) + (0, 5, 0) = (2,
    // 5, 0). This call passes null where the first passed the player, so the argument must not
    // matter either.
    level.transform().SetPosition({0, 5, 0});
    const std::vector<Vector3> moved = cover.GetPath(nullptr);
    ASSERT_EQ(moved.size(), 2u);
    ExpectNear(moved[0], {2, 5, 0});
    ExpectNear(moved[1], {0, 5, -1});
}

TEST_F(PathControllerTest, AKeptArrayIsRefilledWithTheSamePointsInItsOwnStorage) {
    Scene& scene = game.NewScene();
    GameObject& pathObject = scene.CreateGameObject("Cover");
    CoverWall& cover = pathObject.AddComponent<CoverWall>();
    GameObject& a = scene.CreateGameObject("A", &pathObject.transform());
    GameObject& b = scene.CreateGameObject("B", &pathObject.transform());
    a.transform().SetPosition({1, 0, 0});
    b.transform().SetPosition({0, 0, 2});
    cover.pathPoints = {Ref<Transform>(&a.transform()), Ref<Transform>(&b.transform())};

    // The two-argument GetPath fills an array the caller keeps, so repeated queries can avoid
    // allocating.
    std::vector<Vector3> kept = PathController::PathBuffer();
    kept = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}};  // an earlier, longer run
    // Taken after the assignment above, which may itself reallocate. From here the array has room
    // for at least three points, so the two of this path must fit without moving the storage.
    const Vector3* storage = kept.data();
    cover.GetPath(nullptr, kept);
    // Equality with the returned array also proves that the third old entry is gone: the size must
    // drop from 3 to 2.
    EXPECT_EQ(kept, cover.GetPath(nullptr));
    EXPECT_EQ(kept.data(), storage);
    // An array from PathBuffer starts with room for 16 points or more, so a path up to that length
    // fits without growing it.
    EXPECT_GE(PathController::PathBuffer().capacity(), 16u);
}

TEST_F(PathControllerTest, UnsetAndDestroyedPointsAreLeftOut) {
    Scene& scene = game.NewScene();
    GameObject& pathObject = scene.CreateGameObject("Drive");
    TargetPointPath& drive = pathObject.AddComponent<TargetPointPath>();
    GameObject& kept = scene.CreateGameObject("Kept");
    GameObject& gone = scene.CreateGameObject("Gone");
    kept.transform().SetPosition({3, 0, 0});
    // The destroyed and the unset entry come before the live one, so the surviving point has to
    // close up to index 0.
    drive.pathPoints = {Ref<Transform>(&gone.transform()), Ref<Transform>(),
                        Ref<Transform>(&kept.transform())};
    // Destroyed after it was listed: the entry stays in the list, and GetPath has to notice that
    // its target no longer exists.
    DestroyImmediate(gone);

    const std::vector<Vector3> path = drive.GetPath(nullptr);
    // One point, not three: a missing point is skipped and leaves no zero position in its place.
    // The assertion also guards the index below.
    ASSERT_EQ(path.size(), 1u);
    ExpectNear(path[0], {3, 0, 0});
}

TEST_F(PathControllerTest, GetPointsAppendsTheChildrenInChildOrderWithoutClearing) {
    Scene& scene = game.NewScene();
    GameObject& pathObject = scene.CreateGameObject("Cover");
    CoverWall& cover = pathObject.AddComponent<CoverWall>();
    std::vector<Transform*> children;
    for (const char* name : {"P0", "P1", "P2"})
        children.push_back(&scene.CreateGameObject(name, &pathObject.transform()).transform());

    // Called twice on purpose. The first call lists P0, P1, P2 and the second adds them again,
    // which gives six entries.
    cover.GetPoints();
    cover.GetPoints();

    ASSERT_EQ(cover.pathPoints.size(), 6u);
    for (size_t i = 0; i < cover.pathPoints.size(); ++i) {
        SCOPED_TRACE(i);
        // The expected order repeats every three entries: index 4, for example, is 4 % 3 = 1, so
        // P1 again.
        EXPECT_EQ(cover.pathPoints[i].Get(), children[i % 3]);
    }
}

TEST_F(PathControllerTest, CoverWallsAndDrivePathsLoadFromATemplateWithTheirPoints) {
    levels_test::RegisterLevelTestTypes();
    AssetError error;
    // The "ref" paths start below the root, so "Low Wall/End" does not mention "Route".
    Template* tmpl = AssetDatabase::LoadTemplateFromText(R"({
        "name": "Route",
        "children": [
            {"name": "Low Wall", "components": [{"type": "CoverWall", "coverType": "ShortWall",
                                                 "gizmoColor": [1, 0, 0, 1],
                                                 "pathPoints": [{"ref": "Low Wall/End"}]}],
             "children": [{"name": "End", "position": [0, 0, 4]}]},
            {"name": "Drive", "components": [{"type": "TargetPointPath", "pathPoints": [{"ref": "Drive/A"}, {"ref": "Drive/B"}]}],
             "children": [{"name": "A"}, {"name": "B", "position": [1, 0, 0]}]}
        ]})",
                                                         "tests/Route", &error);
    ASSERT_NE(tmpl, nullptr) << error.Message();

    Scene& scene = game.NewScene();
    GameObject& route = InstantiateIn(scene, *tmpl);
    const CoverWall* wall = route.GetComponentInChildren<CoverWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->CoverType(), CoverType::ShortWall);
    EXPECT_EQ(wall->gizmoColor, Color(1, 0, 0, 1));
    ASSERT_EQ(wall->GetPath(nullptr).size(), 1u);
    // The wall has no position of its own in the template, so End's local (0, 0, 4) is also its
    // world position.
    ExpectNear(wall->GetPath(nullptr)[0], {0, 0, 4});
    // Points refer to the copy's own children, not to the template's.
    EXPECT_EQ(wall->pathPoints[0].Get(), route.transform().Find("Low Wall/End"));

    const TargetPointPath* drive = route.GetComponentInChildren<TargetPointPath>();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->GetPath(nullptr).size(), 2u);
}

}  // namespace
}  // namespace ks
