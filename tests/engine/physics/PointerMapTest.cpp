// The world's flat pointer-to-slot map against std::unordered_map, through growth and erases that shift
// clustered entries back.
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "engine/physics/detail/PointerMap.h"

namespace ks {
namespace {

struct alignas(16) Thing {
    int id = 0;
};

TEST(PointerMap, AgreesWithAStandardMapThroughInsertsAndErases) {
    std::vector<Thing> things(3000);
    physics_detail::PointerMap<Thing> map;
    std::unordered_map<const Thing*, int> expected;
    std::mt19937 random(7);
    // Keys from a small range at first, so the table is crowded and erases move entries back.
    for (int op = 0; op < 40000; ++op) {
        const size_t range = op < 20000 ? 300 : things.size();
        const Thing* key = &things[random() % range];
        if (random() % 3 == 0) {
            map.Erase(key);
            expected.erase(key);
        } else {
            map.Set(key, op);
            expected[key] = op;
        }
        if (op % 997 == 0)
            for (const Thing& t : things) {
                const auto it = expected.find(&t);
                ASSERT_EQ(map.Find(&t), it == expected.end() ? -1 : it->second) << "after op " << op;
            }
    }
    EXPECT_EQ(map.Count(), expected.size());
    for (const auto& [key, slot] : expected) map.Erase(key);
    EXPECT_EQ(map.Count(), 0u);
    for (const Thing& t : things) EXPECT_EQ(map.Find(&t), -1);
}

TEST(PointerMap, AnEmptyMapFindsAndErasesNothing) {
    physics_detail::PointerMap<Thing> map;
    Thing t;
    EXPECT_EQ(map.Find(&t), -1);
    map.Erase(&t);
    EXPECT_EQ(map.Count(), 0u);
}

}  // namespace
}  // namespace ks
