// Callback lists: a raise walks the value it took (callbacks that add, clear or raise again), callbacks of
// destroyed owners are skipped and dropped without touching a value someone still holds, and queries
// answer with the last live callback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/CallbackList.h"

namespace ks {
namespace {

// Exercises callback lists whose contents or owners change between and during raises. The
// fixture's scene supplies owner components, the tests bind lambdas to them or add unowned
// callbacks, and the lambdas write to local logs that show who ran and in what order. Two counts
// are kept apart throughout: Count() sees live callbacks only, while Held() also sees dead entries
// not yet pruned. Those logs must outlive the raises, since the lambdas capture them by reference.
class Owner : public Component {};

class CallbackListTest : public testing::Test {
protected:
    Owner& MakeOwner(const char* name) { return scene->CreateGameObject(name).AddComponent<Owner>(); }
    // Entries held, dead ones included (what pruning shrinks).
    template <class L>
    static size_t Held(const L& list) {
        // A list without a value yields a null Get(), which counts as zero entries.
        return list.Get() ? list.Get()->size() : 0;
    }

    Engine engine;
    // The initializer calls the engine, so this member has to stay declared after it.
    Scene* scene = &engine.CreateEmptyScene("Test");
};

TEST_F(CallbackListTest, ARaiseWalksTheListItTookWhileCallbacksChangeIt) {
    struct Case {
        const char* name;
        // Fills the list; the callbacks log to `calls` and may change `list` while it runs.
        void (*fill)(CallbackList<void()>& list, std::vector<std::string>& calls);
        std::vector<std::string> first;
        std::vector<std::string> second;
    };
    const Case cases[] = {
        {"a callback added during a raise runs from the next raise",
         [](CallbackList<void()>& list, std::vector<std::string>& calls) {
             list.Add(Callback<void()>([&list, &calls] {
                 calls.push_back("a");
                 // The log is emptied between raises, so its size is 1 again in the second raise
                 // and another "late" is added there. That one would first run in a third raise,
                 // which is why the second result shows a single "late".
                 if (calls.size() == 1) list.Add(Callback<void()>([&calls] { calls.push_back("late"); }));
             }));
             list.Add(Callback<void()>([&calls] { calls.push_back("b"); }));
         },
         {"a", "b"},
         {"a", "b", "late"}},
        {"a clear during a raise lets that raise finish and empties the next",
         [](CallbackList<void()>& list, std::vector<std::string>& calls) {
             list.Add(Callback<void()>([&list, &calls] {
                 calls.push_back("a");
                 // The raise in progress keeps walking the value it took, so "b" still runs
                 // although the list is already empty.
                 list.Clear();
             }));
             list.Add(Callback<void()>([&calls] { calls.push_back("b"); }));
         },
         {"a", "b"},
         {}},
        {"a raise from inside a raise walks the whole list once more",
         [](CallbackList<void()>& list, std::vector<std::string>& calls) {
             list.Add(Callback<void()>([&list, &calls] {
                 calls.push_back("a");
                 // The size check limits the nesting to one level; without it each raise would
                 // start another without end. The outer "a" logs and raises, the inner walk logs
                 // "a" and "b", then the outer walk goes on to its own "b": a, a, b, b.
                 if (calls.size() == 1) list.Invoke();
             }));
             list.Add(Callback<void()>([&calls] { calls.push_back("b"); }));
         },
         {"a", "a", "b", "b"},
         {"a", "a", "b", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CallbackList<void()> list;
        std::vector<std::string> calls;
        c.fill(list, calls);
        list.Invoke();
        EXPECT_EQ(calls, c.first);
        calls.clear();
        list.Invoke();
        EXPECT_EQ(calls, c.second);
    }
}

TEST_F(CallbackListTest, CallbacksOfDestroyedOwnersAreSkippedAndDropped) {
    Owner& living = MakeOwner("Living");
    Owner& dying = MakeOwner("Dying");
    std::vector<std::string> calls;
    // The closure below keeps a copy of this pointer. Once the local one is reset, the closure is
    // the last holder, so the weak pointer expires exactly when the list lets go of the dead
    // callback.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    CallbackList<void(int)> list;
    list.Add(dying, [&calls, token](int) { calls.push_back("dying"); });
    list.Add(living, [&calls](int n) { calls.push_back("living " + std::to_string(n)); });
    token.reset();
    // Inactive and destroyed are different states: this owner must still be called, while the one
    // destroyed next must not.
    living.gameObject().SetActive(false);
    DestroyImmediate(dying);

    EXPECT_EQ(list.Count(), 1u) << "only live callbacks count";
    list.Invoke(7);
    EXPECT_EQ(calls, std::vector<std::string>{"living 7"}) << "an inactive owner still hears the list";
    EXPECT_EQ(Held(list), 1u) << "the raise dropped the dead callback";
    EXPECT_TRUE(watch.expired()) << "and with it what its closure held";
}

TEST_F(CallbackListTest, AddingDropsTheDeadAndAHeldValueIsNeverChanged) {
    Owner& dying = MakeOwner("Dying");
    Owner& other = MakeOwner("Other");
    int calls = 0;
    CallbackList<void()> list;
    list.Add(dying, [&calls] { ++calls; });
    list.Add(other, [&calls] { ++calls; });
    const CallbackList<void()>::Value held = list.Get();  // a snapshot, as a delayed raise keeps one
    DestroyImmediate(dying);

    // The raise skips the dead callback but cannot prune, because the snapshot shares the value.
    // The list therefore still has the very same two-entry value afterwards.
    list.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(held->size(), 2u) << "a value someone holds is not pruned in place";
    EXPECT_EQ(held, list.Get());

    // Adding builds a new value from the one survivor plus the new callback, which makes two. The
    // snapshot also has two entries, but one of them is the dead one, so raising it below makes
    // just one call.
    list.Add(other, [&calls] { ++calls; });
    EXPECT_EQ(Held(list), 2u) << "the rebuilt list leaves the dead callback out";
    EXPECT_EQ(held->size(), 2u);
    calls = 0;
    CallbackList<void()>::InvokeValue(held);
    EXPECT_EQ(calls, 1) << "the held value still skips the dead";
}

TEST_F(CallbackListTest, InvokeWhileStopsAfterTheCallbackThatEndsTheWalk) {
    std::vector<int> calls;
    bool stop = false;
    CallbackList<void(int)> list;
    list.Add(Callback<void(int)>([&](int n) { calls.push_back(n); }));
    list.Add(Callback<void(int)>([&](int n) {
        calls.push_back(n * 10);
        stop = true;
    }));
    list.Add(Callback<void(int)>([&](int n) { calls.push_back(n * 100); }));
    // The condition is tested between callbacks: the first logs 2, the second logs 20 and sets the
    // flag, and the third, which would log 200, is not reached. False reports the walk that was
    // cut short.
    EXPECT_FALSE(list.InvokeWhile([&] { return !stop; }, 2));
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
    stop = false;
    calls.clear();
    list.Clear();
    list.Add(Callback<void(int)>([&](int n) { calls.push_back(n); }));
    // Nothing sets the flag this time, so the walk reaches its end and returns true.
    EXPECT_TRUE(list.InvokeWhile([&] { return !stop; }, 3));
    EXPECT_EQ(calls, std::vector<int>{3});
}

TEST_F(CallbackListTest, AQueryAnswersWithTheLastLiveCallback) {
    Owner& first = MakeOwner("First");
    Owner& last = MakeOwner("Last");
    CallbackList<int()> list;
    EXPECT_EQ(list.Invoke(), 0) << "an empty list answers with the default";
    list.Add(first, [] { return 1; });
    list.Add(last, [] { return 2; });
    // Both providers are alive, and the one added later decides the answer.
    EXPECT_EQ(list.Invoke(), 2);
    DestroyImmediate(last);
    EXPECT_EQ(list.Invoke(), 1) << "a destroyed provider does not answer";
    list.Set(first, [] { return 3; });
    EXPECT_EQ(list.Count(), 1u) << "Set replaces every callback";
    EXPECT_EQ(list.Invoke(), 3);
}

}  // namespace
}  // namespace ks
