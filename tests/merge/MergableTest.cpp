// Mergeable items: the model and gun type of each level from the registry, the merge rule with its top,
// the pop-in, and the return to the pool.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/tween/Tween.h"
#include "tests/merge/MergeFixture.h"

namespace ks::test {
namespace {

// Builds items straight from their templates, without slots or dragging; only the test of the
// return to the pool places one on the grid.
class MergableTest : public MergeFixture {
protected:
    // A fresh item of the kind from its template, initialized for the level.
    Mergable& Make(MergableType kind, int level) {
        Template* tmpl = AssetDatabase::LoadTemplate(kind == MergableType::Weapon ? "templates/test/Weapon"
                                                                                  : "templates/test/Outfit");
        // The checks here are EXPECTs because gtest's fatal ASSERTs can be used only in functions
        // that return void.
        EXPECT_NE(tmpl, nullptr);
        GameObject& object = Instantiate(*tmpl);
        Mergable* item = object.GetComponent<Mergable>();
        EXPECT_NE(item, nullptr);
        // The level goes in as both enumerations and the item reads the one of its own kind, so
        // one helper serves weapons and outfits.
        item->Initialize(static_cast<GunModelType>(level), static_cast<OutFitModelType>(level));
        return *item;
    }
    // Gives an empty string both for an item without a model and for an unknown kind, so a
    // comparison with a model's name fails instead of crashing.
    static std::string ModelName(const Mergable& item) {
        if (auto* w = dynamic_cast<const MergeableWeapon*>(&item)) return w->gun ? w->gun->Name() : "";
        if (auto* o = dynamic_cast<const MergeableOutfit*>(&item)) return o->outFit ? o->outFit->Name() : "";
        return "";
    }
};

TEST_F(MergableTest, EachLevelShowsTheRegistryModelAndTheGunTypeOfItsEntry) {
    BootMerge();
    // Runs over the whole enumeration, so a level added to it needs a model in the registry and an
    // entry in kGunTypeOfLevel.
    for (int level = 0; level < EnumCount<GunModelType>(); ++level) {
        SCOPED_TRACE("weapon level " + std::to_string(level));
        // A cast to a reference throws on the wrong kind, which ends the test at this line.
        auto& weapon = dynamic_cast<MergeableWeapon&>(Make(MergableType::Weapon, level));
        const std::string model(EnumName(static_cast<GunModelType>(level)));
        // The "(Clone)" suffix shows that the item holds an instantiated copy and not the
        // registry's own template.
        EXPECT_EQ(ModelName(weapon), "Gun " + model + "(Clone)");
        EXPECT_EQ(weapon.gun->transform().Parent(), &weapon.transform())
            << "the model is a child of the item";
        EXPECT_EQ(weapon.GunType(), kGunTypeOfLevel[level]);
        EXPECT_EQ(weapon.GetLevel(), level);
        EXPECT_EQ(weapon.MergableLevel(), level);
    }
    for (int level = 0; level < EnumCount<OutFitModelType>(); ++level) {
        SCOPED_TRACE("outfit level " + std::to_string(level));
        Mergable& outfit = Make(MergableType::Outfit, level);
        EXPECT_EQ(ModelName(outfit),
                  "Outfit " + std::string(EnumName(static_cast<OutFitModelType>(level))) + "(Clone)");
        EXPECT_EQ(outfit.GetLevel(), level);
        EXPECT_EQ(outfit.MergableLevel(), level);
    }
    // No level may have logged an error on the way, even if its model turned up.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(MergableTest, EqualKindAndLevelMergeBelowTheTopOnly) {
    // Weapons up to SMG (3) and outfits up to Level3 (2) have models here.
    WriteRegistry(4, 3);
    BootMerge();
    struct Case {
        const char* name;
        MergableType kindA;
        int levelA;
        MergableType kindB;
        int levelB;
        bool merges;
    };
    // A merge needs a model for the next level. Weapons of level 2 lead to level 3, which has one;
    // those of level 3 would need level 4, which has none. For outfits, 1 leads to 2, while 2
    // would need the missing 3.
    const Case cases[] = {
        {"two level-2 weapons", MergableType::Weapon, 2, MergableType::Weapon, 2, true},
        {"two level-1 outfits", MergableType::Outfit, 1, MergableType::Outfit, 1, true},
        {"weapon and outfit of level 1", MergableType::Weapon, 1, MergableType::Outfit, 1, false},
        {"outfit and weapon of level 1", MergableType::Outfit, 1, MergableType::Weapon, 1, false},
        {"weapons of levels 1 and 2", MergableType::Weapon, 1, MergableType::Weapon, 2, false},
        {"two weapons of the top level with a model", MergableType::Weapon, 3, MergableType::Weapon, 3,
         false},
        {"two outfits of the top level with a model", MergableType::Outfit, 2, MergableType::Outfit, 2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mergable& a = Make(c.kindA, c.levelA);
        Mergable& b = Make(c.kindB, c.levelB);
        EXPECT_EQ(a.CheckCanMerge(b), c.merges);
        // Asked from both sides, because either item may be the dragged one; the answer must not
        // depend on the order.
        EXPECT_EQ(b.CheckCanMerge(a), c.merges);
    }
}

TEST_F(MergableTest, TheLastLevelsOfTheEnumerationsNeverMerge) {
    BootMerge();
    // Bat and Level7 end their enumerations, so there is no next value to merge into, however many
    // models the registry has.
    Mergable& bat = Make(MergableType::Weapon, static_cast<int>(GunModelType::Bat));
    Mergable& otherBat = Make(MergableType::Weapon, static_cast<int>(GunModelType::Bat));
    Mergable& level7 = Make(MergableType::Outfit, static_cast<int>(OutFitModelType::Level7));
    Mergable& otherLevel7 = Make(MergableType::Outfit, static_cast<int>(OutFitModelType::Level7));
    EXPECT_FALSE(bat.CheckCanMerge(otherBat));
    EXPECT_FALSE(level7.CheckCanMerge(otherLevel7));
}

TEST_F(MergableTest, APopStartsAtZeroOvershootsAndSettlesAtTheScaleItHadAfterAQuarterSecond) {
    BootMerge();
    Template* tmpl = AssetDatabase::LoadTemplate("templates/test/Weapon");
    ASSERT_NE(tmpl, nullptr);
    GameObject& object = Instantiate(*tmpl);
    // Set before Initialize and different from 1, so the pop has to return to the scale it found
    // and not to a fixed one.
    object.transform().SetLocalScale(Vector3(2, 2, 2));
    Mergable& item = *object.GetComponent<Mergable>();
    item.Initialize(GunModelType::Pistol1, OutFitModelType::Level1);
    // The scale is zero as soon as Initialize returns, so the item is never drawn at full size
    // before it pops in.
    EXPECT_EQ(object.transform().LocalScale(), Vector3::Zero());
    float largest = 0.f;
    const double start = engine.GameTime();
    // The small margin absorbs rounding in the summed frame times, which could otherwise add a
    // frame after the pop has ended.
    while (engine.GameTime() - start < Mergable::kPopDuration - 1e-6) {
        engine.Frame();
        // The overshoot exists only during the pop, so the peak has to be collected frame by
        // frame.
        largest = std::max(largest, object.transform().LocalScale().x);
    }
    EXPECT_NEAR(object.transform().LocalScale().x, 2.f, 1e-4);
    EXPECT_GT(largest, 2.f) << "the back ease overshoots before it settles";

    // Initialized again half way: the item comes back to its full size, not to the half-grown one.
    item.Initialize(GunModelType::Pistol1, OutFitModelType::Level1);
    engine.RunFor(0.1);
    // Comes 0.1 s into a pop of 0.25 s. Taking the current scale as the new goal would leave the
    // item at the wrong size for good.
    item.Initialize(GunModelType::Pistol1, OutFitModelType::Level1);
    engine.RunFor(0.3);
    EXPECT_NEAR(object.transform().LocalScale().x, 2.f, 1e-4);
}

TEST_F(MergableTest, AReturnedItemLosesItsModelAtOnceAndIsIdleInThePoolTheNextFrame) {
    struct Case {
        const char* name;
        MergableType kind;
    };
    const Case cases[] = {{"weapon", MergableType::Weapon}, {"outfit", MergableType::Outfit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootReady();
        Dragable& dragable = Place("Slot 1", c.kind, 2);
        Mergable& item = *dragable.Mergable();
        GameObject* model =
            item.transform().ChildCount() > 0 ? &item.transform().GetChild(0)->gameObject() : nullptr;
        ASSERT_NE(model, nullptr);
        // The raw pointer is good only until the object is destroyed; the Ref can still be asked
        // afterwards.
        Ref<GameObject> modelRef(model);
        item.ReturnPool();
        EXPECT_TRUE(model->IsDestroyPending()) << "the model goes in this frame";
        EXPECT_TRUE(item.gameObject().ActiveSelf()) << "the item waits for the delayed return";
        // The model's pending destruction is carried out in this frame, and the delayed return to
        // the pool is done by the end of the next.
        engine.Frame();
        EXPECT_FALSE(modelRef) << "destroyed";
        engine.Frame();
        EXPECT_FALSE(item.gameObject().ActiveSelf());
        // Being inactive is not enough: the item must also hang under the pool object, away from
        // the slot it stood in.
        EXPECT_EQ(item.transform().Parent(), &Named("Pool").transform());
        // A model left behind would appear beside the new one when the item is used again.
        EXPECT_EQ(item.transform().ChildCount(), 0) << "a returned item keeps no model";
    }
}

}  // namespace
}  // namespace ks::test
