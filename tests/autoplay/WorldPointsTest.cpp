// The bot's part centres: a skeleton's chains shared by its parts give TransformPoint's numbers to the
// bit (the bot's choices compare distances exactly), and a look after Clear sees the bones' new poses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "autoplay/WorldPoints.h"
#include "engine/runtime/Engine.h"

namespace ks::autoplay {
namespace {

bool SameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

class WorldPointsTest : public testing::Test {
protected:
    WorldPointsTest() {
        // A street, an enemy, a skeleton of uneven turns and scales, with three parts on its chain.
        Transform* parent = nullptr;
        for (int i = 0; i < 9; ++i) {
            GameObject& bone = scene.CreateGameObject("Bone " + std::to_string(i), parent);
            Transform& t = bone.transform();
            t.SetLocalPosition({0.37f * i - 1.1f, 0.93f + 0.01f * i, 0.11f * i * i});
            t.SetLocalRotation(Quaternion::Euler(13.7f * i, -41.3f + 7.f * i, 3.3f * i));
            t.SetLocalScale({1.f + 0.07f * i, 0.97f, 1.03f});
            chain.push_back(&t);
            parent = &t;
        }
    }

    Engine engine;
    Scene& scene = engine.CreateEmptyScene("T");
    std::vector<Transform*> chain;
};

TEST_F(WorldPointsTest, PointsAreTransformPointsToTheBitInAnyOrder) {
    const Vector3 local(0.013f, -0.2f, 0.071f);
    const int orders[][3] = {{4, 6, 8}, {8, 6, 4}, {6, 8, 4}, {0, 8, 0}};
    for (const auto& order : orders) {
        WorldPoints points;
        points.Clear();
        for (int bone : order) {
            const Transform& t = *chain[static_cast<size_t>(bone)];
            EXPECT_TRUE(SameBits(points.Point(t, local), t.TransformPoint(local)))
                << "bone " << bone << " after " << order[0];
        }
    }
}

TEST_F(WorldPointsTest, ALookAfterClearSeesTheBonesMoved) {
    WorldPoints points;
    points.Clear();
    const Transform& head = *chain.back();
    const Vector3 before = points.Point(head, Vector3::Zero());
    chain[2]->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(SameBits(points.Point(head, Vector3::Zero()), before)) << "one look holds its matrices";
    points.Clear();
    const Vector3 after = points.Point(head, Vector3::Zero());
    EXPECT_FALSE(SameBits(after, before));
    EXPECT_TRUE(SameBits(after, head.TransformPoint(Vector3::Zero())));
}

}  // namespace
}  // namespace ks::autoplay
