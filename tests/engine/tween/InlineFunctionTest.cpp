// InlineFunction: captures that fit stay inline, larger ones go to the heap, and every capture is
// destroyed exactly once however the function is moved, reset or replaced.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/scene/Object.h"
#include "engine/tween/InlineFunction.h"

namespace ks::test {
namespace {

// Counts live copies of a capture.
struct Tracked {
    std::shared_ptr<int> live;
    explicit Tracked(std::shared_ptr<int> counter) : live(std::move(counter)) { ++*live; }
    // Copies the shared_ptr instead of taking it, because the moved-from object still runs its
    // destructor and decrements through live. Source and destination count as two until the source
    // is destroyed.
    Tracked(Tracked&& other) noexcept : live(other.live) { ++*live; }
    Tracked(const Tracked&) = delete;
    ~Tracked() { --*live; }
};

TEST(InlineFunction, SmallCapturesStayInlineAndLargeOnesGoToTheHeap) {
    int calls = 0;
    struct Case {
        const char* name;
        InlineFunction<void()> fn;
        bool inlined;
    };
    std::array<char, 64> big{};
    // Each callable adds exactly 1 to calls, so one check serves the four rows: 1 + 2 + 3 + 4 - 9
    // is 1, and big is zero-filled, so big[0] + 1 is 1.
    Case cases[] = {
        {"pointer capture", [&calls] { ++calls; }, true},
        {"this and two weak handles' worth",
         [&calls, a = 1.0, b = 2.0, c = 3.0, d = 4.0] { calls += int(a + b + c + d) - 9; }, true},
        {"64-byte capture", [&calls, big] { calls += big[0] + 1; }, false},
        {"std::function", std::function<void()>([&calls] { ++calls; }), true},
    };
    // A tween callback has room for a weak handle beside a std::function (a mover's arrival callback).
    std::function<void()> arrived = [&calls] { ++calls; };
    // Only the storage is checked. onArrival is not called, so arrived adds nothing to calls.
    TweenCallback onArrival = [self = Ref<Object>(), arrived] {
        if (!self) arrived();
    };
    EXPECT_TRUE(onArrival.IsInline());
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fn.IsInline(), c.inlined);
        InlineFunction<void()> moved = std::move(c.fn);
        EXPECT_FALSE(c.fn);
        const int before = calls;
        moved();
        EXPECT_EQ(calls, before + 1);
    }
}

TEST(InlineFunction, EmptySourcesMakeEmptyFunctions) {
    // A null std::function must not be wrapped as a callable, or the result would test true and
    // fail only when called.
    EXPECT_FALSE(InlineFunction<void()>(std::function<void()>()));
    EXPECT_FALSE(InlineFunction<void()>(static_cast<void (*)()>(nullptr)));
    EXPECT_FALSE(InlineFunction<void()>(nullptr));
    InlineFunction<float(float)> twice = [](float v) { return v * 2; };
    EXPECT_EQ(twice(1.5f), 3.0f);
}

TEST(InlineFunction, CapturesAreDestroyedExactlyOnce) {
    struct Case {
        const char* name;
        bool large;
    };
    for (const Case& c : {Case{"inline", false}, Case{"heap", true}}) {
        SCOPED_TRACE(c.name);
        auto live = std::make_shared<int>(0);
        {
            // The same 64 bytes that push a capture to the heap in the first test. They are zero,
            // so both branches return the live count alone.
            std::array<char, 64> padding{};
            InlineFunction<int()> a;
            if (c.large)
                a = [t = Tracked(live), padding] { return *t.live + padding[0]; };
            else
                a = [t = Tracked(live)] { return *t.live; };
            // The temporary lambda is gone by now, so a leaked copy would show as 2 and a capture
            // destroyed too early as 0.
            EXPECT_EQ(*live, 1);
            InlineFunction<int()> b = std::move(a);
            EXPECT_EQ(*live, 1);
            EXPECT_EQ(b(), 1);
            b = [] { return 0; };  // replacing destroys the old capture
            EXPECT_EQ(*live, 0);
            InlineFunction<int()> d = [t = Tracked(live)] { return 2; };
            d.Reset();
            EXPECT_EQ(*live, 0);
            // Reuses d after Reset and leaves this capture for the end of the block to destroy.
            d = [t = Tracked(live)] { return 3; };
        }
        EXPECT_EQ(*live, 0);
    }
}

}  // namespace
}  // namespace ks::test
