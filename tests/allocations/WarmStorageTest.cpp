// Warm storage allocates nothing: once a path tween, a sequence, a routine or a delayed call has run and
// ended, the next one of its kind reuses what the first left, even when another tween took the slot the
// first one had (heap allocations counted by this program's own operator new, only inside the measured
// calls). The counter is checked to count, and the first runs that must grow storage to see it.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "tests/allocations/AllocationCount.h"

namespace ks::test {
namespace {

// Waits, then waits again: a routine with two resumes.
class Waiter : public Component {
public:
    int finished = 0;
    Routine WaitTwice() {
        co_await WaitSeconds(0.05f);
        co_await NextFrame();
        ++finished;
    }
};

class WarmStorageTest : public ::testing::Test {
protected:
    WarmStorageTest() { engine.AddSystem(&tweens); }
    ~WarmStorageTest() override { engine.RemoveSystem(&tweens); }

    Engine engine;
    TweenSystem tweens;
    Scene* scene = &engine.CreateEmptyScene("Warm Storage");
    Transform& mover = scene->CreateGameObject("Mover").transform();
    Transform& blocker = scene->CreateGameObject("Blocker").transform();
    Waiter& waiter = scene->CreateGameObject("Waiter").AddComponent<Waiter>();
};

TEST_F(WarmStorageTest, TheSecondRunOfEachKindAllocatesNothing) {
    // Longer than any path is given room for at first, so that the first run has to grow its storage.
    std::array<Vector3, 40> longPath;
    for (size_t i = 0; i < longPath.size(); ++i)
        longPath[i] = Vector3(static_cast<float>(i % 2), 0, static_cast<float>(i));
    const std::array<Vector3, 2> shortPath = {Vector3(1, 0, 1), Vector3(3, 0, 0)};
    int arrivals = 0, calls = 0;
    struct Case {
        const char* name;
        std::function<void(int run)> start;  // starts one of the kind (run 0, then run 1); it ends within 1 s
        std::function<int()> done;           // how many have ended so far
        bool firstGrows;                     // the first run has to make storage
    };
    // The scheduler has room for a fight's routines from the start, so a first delayed call finds its slot.
    const Case cases[] = {
        {"a delayed call", [&](int) { waiter.Invoke([&calls] { ++calls; }, 0.1f); }, [&] { return calls; },
         false},
        {"a routine that waits twice", [&](int) { waiter.StartRoutine(waiter.WaitTwice()); },
         [&] { return waiter.finished; }, true},
        {"a sequence of a move, a wait and a callback",
         [&](int run) {
             if (run == 1) Tween::Move(blocker, Vector3(0, 0, 1), 5.f);  // takes a slot the first run left
             Tween::Sequence()
                 .Append(Tween::Move(mover, Vector3(0, 1, 0), 0.2f))
                 .AppendInterval(0.1f)
                 .AppendCallback([&calls] { ++calls; });
         },
         [&] { return calls; }, true},
        {"a path tween, then a shorter one",
         [&](int run) {
             if (run == 1) Tween::Move(blocker, Vector3(0, 0, 1), 5.f);  // takes the slot the first path left
             const std::span<const Vector3> path =
                 run == 0 ? std::span<const Vector3>(longPath) : std::span<const Vector3>(shortPath);
             Tween::Path(mover, path, 0.5f, PathType::CatmullRom, 10)
                 .SetLookAhead(0.05f)
                 .OnComplete([&arrivals] { ++arrivals; });
         },
         [&] { return arrivals; }, true},
    };
    std::unique_ptr<std::string> kept;
    EXPECT_GE(AllocationsOf([&] { kept = std::make_unique<std::string>(64, 'x'); }), 1)
        << "the counter counts";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        long counts[2] = {0, 0};
        for (int run = 0; run < 2; ++run) {
            const int before = c.done();
            counts[run] = AllocationsOf([&] {
                c.start(run);
                engine.RunFor(1.0);
            });
            ASSERT_EQ(c.done(), before + 1);
        }
        const long first = counts[0], second = counts[1];
        if (c.firstGrows) {
            EXPECT_GT(first, 0);
        }
        EXPECT_EQ(second, 0);
    }
}

}  // namespace
}  // namespace ks::test
