// The car that opens a level, on the headless clock: the 0.1 s wait after StartLevel, the seat and the
// hidden guns, the car's camera, a drive of path length / 15 m/s, the 0.75 s step-out to x = -1.875 in the
// car's space, the 0.2 s blend back to the main camera, and a start button held away until all of it is done.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "engine/camera/Camera.h"
#include "engine/tween/PathCurve.h"
#include "player/CarController.h"
#include "tests/player/PlayerRig.h"

namespace ks {
namespace {

using test::kFrame;
using test::Vec;

// A car at the origin with its camera (authored disabled), two camera poses, a seat on the left, and a
// road whose points are given in world space; plus a start button to hold.
std::string CarJson(const std::vector<Vector3>& road) {
    // Two lists grow side by side: points holds the child objects and refs the paths to them, in
    // the same order. Two road points give children P0 and P1 and the references Road/P0 and
    // Road/P1.
    std::string points, refs;
    for (size_t i = 0; i < road.size(); ++i) {
        std::string name = "P";
        name += std::to_string(i);
        if (i) {
            points += ", ";
            refs += ", ";
        }
        points += R"({"name": ")" + name + R"(", "position": )" + Vec(road[i]) + "}";
        refs += R"({"ref": "Road/)" + name + R"("})";
    }
    // The text starts with a comma because the rig's scene appends it after its own objects. Road
    // stays at the origin, so the children's local positions are the world points passed in.
    return R"(, {"name": "Road", "components": [{"type": "TargetPointPath", "pathPoints": [)" + refs +
           R"(]}], "children": [)" + points + R"(]},
        {"name": "Car", "components": [{"type": "CarController",
            "outCameraPose": {"ref": "Car/Out Pose"}, "drivingCameraPose": {"ref": "Car/Driving Pose"},
            "playerPoint": {"ref": "Car/Seat"}, "targetPointPath": {"ref": "Road"}}],
         "children": [
            {"name": "Driving Pose", "position": [0, 3, -6]},
            {"name": "Out Pose", "position": [-4, 2, 2], "rotation": [10, 90, 0]},
            {"name": "Seat", "position": [-0.45, 0.4, 0.2]},
            {"name": "Car Camera", "components": [{"type": "Camera", "enabled": false, "depth": 2}]}]},
        {"name": "Start Button"})";
}

// The car's progress is read from the log: the tests wait for its text lines and compare their
// times, so those texts and the "t" field are part of what is checked here.
class CarControllerTest : public test::PlayerRigTest {
protected:
    void BuildCar(const std::vector<Vector3>& road) {
        Build({{CoverType::RightCover, {0, 0, 40}}}, CarJson(road));
        // LoggedAt returns the first match, so a "Car Done" left from an earlier round would end
        // the next wait at once and give wrong times.
        game.trace.lines.clear();
        // The player needs a gun in hand before the level opens, or there would be nothing for the
        // drive to hide and give back.
        ActionManager::SetActiveGun.Raise(GunType::Pistol, GunModelType::Pistol1);
        game.engine.Frame();
    }
    // Game time of the first log line with this text, or -1.
    double LoggedAt(const std::string& text) const {
        for (const std::string& line : game.TraceOf("log")) {
            const auto json = nlohmann::json::parse(line);
            if (json.value("text", "") == text) return json.at("t").get<double>();
        }
        // Game time is not negative, so -1 can stand for "not logged yet", and callers test for a
        // value below 0.
        return -1;
    }
    void RunUntilDone() {
        // At most 60 * 30 = 1800 frames, or 30 s of game time, so a sequence that hangs fails the
        // test and does not block it.
        for (int i = 0; i < 60 * 30 && LoggedAt("Car Done") < 0; ++i) game.engine.Frame();
        ASSERT_GE(LoggedAt("Car Done"), 0) << "the sequence never ended";
    }
    CarController& Car() { return *Named("Car").GetComponent<CarController>(); }
    ks::Camera& CarCamera() { return *Named("Car Camera").GetComponent<ks::Camera>(); }
    ks::Camera& MainCamera() { return *Named("Main Camera").GetComponent<ks::Camera>(); }
};

TEST_F(CarControllerTest, TheDriveTakesThePathLengthAtFifteenMetresASecond) {
    struct Case {
        const char* name;
        std::vector<Vector3> road;
    };
    // The straight road takes 30 / 15 = 2 s. The last road begins away from the car and still
    // counts only its own 15 m, so 1 s: the way from the car to the first point adds no time.
    const Case cases[] = {
        {"30 m straight", {{0, 0, 0}, {0, 0, 30}}},
        {"a bend through four points", {{0, 0, 0}, {0, 0, 12}, {6, 0, 20}, {6, 0, 36}}},
        {"a start away from the car", {{-5, 0, -10}, {-5, 0, 5}}},
    };
    for (const Case& c : cases) {
        BuildCar(c.road);
        PathCurve curve;
        // The expected length comes from the same curve type and subdivision count as the car's,
        // since a Catmull-Rom curve through a bend is not as long as the straight lines between
        // its points.
        curve.Build(c.road, PathType::CatmullRom, CarController::kSubdivisions);
        const double expected = curve.Length() / CarController::kDriveSpeed;

        const double start = Time::GameTime();
        ActionManager::StartLevel.Raise();
        RunUntilDone();
        const double driving = LoggedAt("Car Driving"), out = LoggedAt("Car Out");
        // One and a half frames are 0.025 s: the delay ends on a frame, and so does the log line.
        EXPECT_NEAR(driving - start, CarController::kStartDelay, 1.5 * kFrame) << c.name;
        EXPECT_NEAR(out - driving, expected, 1.5 * kFrame) << c.name;
        EXPECT_LT(Vector3::Distance(Named("Car").transform().Position(), c.road.back()), 1e-3f) << c.name;
    }
}

TEST_F(CarControllerTest, StepOutThenBlendThenTheMainCameraIsBack) {
    BuildCar({{0, 0, 0}, {0, 0, 30}});
    ActionManager::StartLevel.Raise();
    // Half of the 0.1 s wait, so the player and the cameras must still be untouched; the next run
    // goes to 0.15 s, just past it.
    game.engine.RunFor(0.05);
    EXPECT_EQ(Named("Player").transform().Parent(), nullptr) << "nothing happens in the first 0.1 s";
    EXPECT_TRUE(MainCamera().Enabled());

    game.engine.RunFor(0.1);
    EXPECT_EQ(Named("Player").transform().Parent(), &Named("Car").transform()) << "seated";
    EXPECT_FALSE(MainCamera().Enabled());
    EXPECT_TRUE(CarCamera().IsActiveAndEnabled());
    EXPECT_EQ(CarCamera().transform().Parent(), &Named("Car/Driving Pose").transform());
    EXPECT_FALSE(Player().FpWeapon()->ActiveSelf()) << "guns hidden while driving";
    EXPECT_FALSE(Player().TrpWeapon()->ActiveSelf());

    // The player rides with the car: its place in the car does not change.
    const Vector3 seat =
        Named("Car").transform().InverseTransformPoint(Named("Player").transform().Position());
    // Brings the drive to about 1.05 s, near 15.7 m at 15 m/s. That is past the 10 m checked below
    // and well short of the 30 m road, so the car is still moving.
    game.engine.RunFor(1.0);
    const Vector3 riding =
        Named("Car").transform().InverseTransformPoint(Named("Player").transform().Position());
    EXPECT_LT(Vector3::Distance(seat, riding), 1e-3f);
    EXPECT_GT(Named("Player").transform().Position().z, 10.f);
    EXPECT_FALSE(MainCamera().Enabled()) << "still driving";

    RunUntilDone();
    const double out = LoggedAt("Car Out"), blend = LoggedAt("Car Camera Blend"), done = LoggedAt("Car Done");
    // The phases are measured between log lines and not from StartLevel, so an error in the drive
    // time does not spread into them.
    EXPECT_NEAR(blend - out, CarController::kOutSeconds, 1.5 * kFrame);
    EXPECT_NEAR(done - blend, CarController::kBlendSeconds, 1.5 * kFrame);

    EXPECT_TRUE(MainCamera().Enabled());
    EXPECT_FALSE(Named("Car Camera").ActiveSelf());
    EXPECT_TRUE(Player().FpWeapon() && Player().TrpWeapon());
    EXPECT_TRUE(Player().TrpWeapon()->ActiveSelf()) << "guns back after the step-out";
    EXPECT_EQ(Named("Player").transform().Parent(), nullptr) << "free of the car";
    const Vector3 stepped =
        Named("Car").transform().InverseTransformPoint(Named("Player").transform().Position());
    // Measured in the car's space, so the result does not depend on where the road ended or how
    // the car is turned there.
    EXPECT_NEAR(stepped.x, CarController::kOutX, 1e-3f);

    // Left idle where it stepped out.
    const Vector3 where = Named("Player").transform().Position();
    game.engine.RunFor(1.0);
    EXPECT_LT(Vector3::Distance(Named("Player").transform().Position(), where), 1e-4f);
    EXPECT_TRUE(Plays("Player/Body", "PistolIdle"));
}

TEST_F(CarControllerTest, TheCarCameraEndsWhereTheMainCameraIs) {
    BuildCar({{0, 0, 0}, {0, 0, 15}});
    ActionManager::StartLevel.Raise();
    // Stops at the frame in which the blend begins. With 15 m of road that is near 0.1 + 1 + 0.75
    // = 1.85 s, far inside the limit of 600 frames, or 10 s.
    for (int i = 0; i < 600 && LoggedAt("Car Camera Blend") < 0; ++i) game.engine.Frame();
    // Taken at the start of the blend, so the check shows that the car's camera lands on the pose
    // the main camera had then.
    const Vector3 target = MainCamera().transform().Position();
    RunUntilDone();
    // The camera's object is inactive by now, but its transform keeps the last pose of the blend.
    EXPECT_LT(Vector3::Distance(CarCamera().transform().Position(), target), 1e-3f);
    EXPECT_LT(Quaternion::Angle(CarCamera().transform().Rotation(), MainCamera().transform().Rotation()),
              0.5f);
}

TEST_F(CarControllerTest, TheStartButtonIsHeldUntilTheBlendIsDone) {
    BuildCar({{0, 0, 0}, {0, 0, 30}});
    ActionManager::StartLevel.Raise();
    // No frame has run since StartLevel, so the button must be hidden inside the call itself and
    // cannot flash up for a frame.
    EXPECT_FALSE(Named("Start Button").ActiveSelf()) << "held from the moment the level opens";
    EXPECT_TRUE(Car().HoldingTheFight());
    for (int i = 0; i < 600 && LoggedAt("Car Done") < 0; ++i) {
        game.engine.Frame();
        // Asked again after the frame, because the button comes back in the same frame that logs
        // the end; without this test the last round would fail.
        if (LoggedAt("Car Done") < 0) {
            ASSERT_FALSE(Named("Start Button").ActiveSelf()) << "at " << Time::GameTime();
        }
    }
    EXPECT_TRUE(Named("Start Button").ActiveSelf());
    EXPECT_FALSE(Car().HoldingTheFight());
}

TEST_F(CarControllerTest, ASecondStartLevelDoesNotDriveAgain) {
    BuildCar({{0, 0, 0}, {0, 0, 15}});
    ActionManager::StartLevel.Raise();
    RunUntilDone();
    ActionManager::StartLevel.Raise();
    // Well past the 0.1 s wait, so a second drive would by now have seated the player, switched
    // the main camera off and hidden the button.
    game.engine.RunFor(0.5);
    EXPECT_TRUE(Named("Start Button").ActiveSelf());
    EXPECT_TRUE(MainCamera().Enabled());
    EXPECT_EQ(Named("Player").transform().Parent(), nullptr);
}

}  // namespace
}  // namespace ks
