// The outfit models of the template registry: one per outfit level, each a model of its own that fits a
// merge grid cell and lies face up to the merge screen's camera, which looks straight down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/EnumController.h"
#include "engine/render/ShapeRenderer.h"
#include "pools/PrefabManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Outfit models are measured by their extent in world space and by their number of shapes. Grow
// walks a model from its root and widens one Bounds by the corners of each ShapeRenderer, so a
// single box and count cover the whole hierarchy. The box starts inverted, with min at infinity
// and max at minus infinity, so the first corner sets both ends; Size means something only after
// that. One test checks size, position and flatness under a cell, the other compares shape counts.
struct Bounds {
    Vector3 min{INFINITY, INFINITY, INFINITY};
    Vector3 max{-INFINITY, -INFINITY, -INFINITY};
    int shapes = 0;
    Vector3 Size() const { return max - min; }
};

// Adds the shapes on this object, then recurses into its children. The caller's Bounds is only
// ever widened, so it must be a fresh one for each model.
void Grow(const Transform& t, Bounds& b) {
    for (const ShapeRenderer* shape : t.gameObject().GetComponents<ShapeRenderer>()) {
        ++b.shapes;
        const Vector3 lo = shape->LocalMin(), hi = shape->LocalMax();
        // The three bits of `corner` choose low or high per axis: 5 is binary 101 and gives hi.x,
        // lo.y, hi.z. All eight corners are needed because under a rotation the extremes may come
        // from corners other than lo and hi.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p = t.TransformPoint(
                Vector3((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z));
            b.min = Vector3(std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z));
            b.max = Vector3(std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z));
        }
    }
    for (const Transform* child : t.Children()) Grow(*child, b);
}

class OutfitModelsTest : public test::GameTest {};

TEST_F(OutfitModelsTest, EveryOutfitLevelHasItsOwnModelThatFitsACell) {
    AssetError error;
    const PrefabManager* registry = AssetDatabase::Load<PrefabManager>("managers/PrefabManager", &error);
    ASSERT_NE(registry, nullptr) << error.Message();
    game.NewScene();
    GameObject& cell = game.ActiveScene().CreateGameObject("Cell");
    // The cell stands away from the origin, so a model left at the origin would be about 3.6 off
    // centre and fail the check against 0.2.
    cell.transform().SetPosition(Vector3(2.f, 0.f, 3.f));

    std::set<std::string> templates;
    // Casting the counter to the enum needs its values to run from 0 without gaps.
    for (int level = 0; level < EnumCount<OutFitModelType>(); ++level) {
        const auto type = static_cast<OutFitModelType>(level);
        const std::string name(EnumName(type));
        GameObject* model = registry->GetOutfitModel(type, &cell.transform());
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->Name(), name + "(Clone)") << "the model of " << name << " is its own";
        templates.insert(model->Name());

        Bounds b;
        Grow(model->transform(), b);
        const Vector3 size = b.Size();
        const Vector3 centre = (b.min + b.max) * 0.5f - cell.transform().Position();
        EXPECT_LE(std::max({size.x, size.y, size.z}), 1.2f) << name << ": fits a cell of about 1 m";
        EXPECT_GE(std::max(size.x, size.z), 0.5f) << name << ": and fills it";
        EXPECT_LT(std::sqrt(centre.x * centre.x + centre.z * centre.z), 0.2f)
            << name << ": centred on the cell";
        EXPECT_LT(size.y, std::min(size.x, size.z)) << name << ": lies flat, its front to the camera above";
        EXPECT_GE(b.shapes, 5) << name;
    }
    // The set drops duplicates, so the sizes match only if no two levels gave the same name.
    EXPECT_EQ(templates.size(), static_cast<size_t>(EnumCount<OutFitModelType>()));
}

TEST_F(OutfitModelsTest, HigherLevelsAreMoreElaborate) {
    AssetError error;
    const PrefabManager* registry = AssetDatabase::Load<PrefabManager>("managers/PrefabManager", &error);
    ASSERT_NE(registry, nullptr) << error.Message();
    game.NewScene();
    // A level without a model counts as 0 shapes, which fails the comparison with the first level
    // below.
    auto shapesOf = [&](OutFitModelType type) {
        Bounds b;
        if (GameObject* model = registry->GetOutfitModel(type, nullptr)) Grow(model->transform(), b);
        return b.shapes;
    };
    // The plain T-shirt is the simplest; the gold-trimmed armour with its helmet the richest.
    const int first = shapesOf(OutFitModelType::Level1);
    const int last = shapesOf(OutFitModelType::Level7);
    // Leaves out both ends, which are the measures: with seven levels it runs from 1 to 5. The
    // levels between are not compared with each other.
    for (int level = 1; level < EnumCount<OutFitModelType>() - 1; ++level) {
        const int shapes = shapesOf(static_cast<OutFitModelType>(level));
        EXPECT_GT(shapes, first) << EnumName(static_cast<OutFitModelType>(level));
        EXPECT_LT(shapes, last) << EnumName(static_cast<OutFitModelType>(level));
    }
}

}  // namespace
}  // namespace ks
