// The game's vocabulary where it meets the outside: names that assets and the trace spell, integers that
// the save file keeps, descriptions that fall back to names, and interfaces found on objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/ActionManager.h"
#include "core/EnumController.h"
#include "core/EnumExtension.h"
#include "core/Interfaces.h"
#include "engine/assets/RecordJson.h"
#include "engine/assets/TypeRegistry.h"
#include "persistence/GameData.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

TEST(EnumControllerTest, ValuesThatArePersistedOrComparedKeepTheirIntegers) {
    EXPECT_EQ(static_cast<int32_t>(MergableType::Weapon), 0);
    EXPECT_EQ(static_cast<int32_t>(MergableType::Outfit), 1);
    // A late value guards the ones before it: inserting or removing an entry ahead of Bat would
    // move it away from 7, and stored levels would then mean other models.
    EXPECT_EQ(static_cast<int32_t>(GunModelType::Bat), 7);
    EXPECT_EQ(static_cast<int32_t>(OutFitModelType::Level7), 6);
    EXPECT_EQ(static_cast<int32_t>(BodyPartType::RightLeg), 10);
    EXPECT_EQ(static_cast<int32_t>(MainAnimations::CarOut), 27);
    EXPECT_EQ(static_cast<int32_t>(AnimationType::KnifeLeftElbowHitReaction), 70);
    // Checked at compile time, so a change of the underlying type stops the build instead of
    // failing a run.
    static_assert(sizeof(AnimationType) == 4 && std::is_signed_v<std::underlying_type_t<AnimationType>>);
    // Both sides of the table are tried, one past its end and one below zero. The lookup has to
    // check the range and return empty text, since a cast can produce either value.
    EXPECT_EQ(EnumName(static_cast<PoolType>(6)), "") << "a value past the table has no name";
    EXPECT_EQ(EnumName(static_cast<PoolType>(-1)), "");
}

// Assets and scenes spell enumerations by name and the loader reads them through the registry: each
// name must come back as its own value (a repeated or missing name would load as another value).
template <NamedEnum E>
void ExpectNamesReadBackAsTheirValues() {
    // All enumerations share the lines below, so the type's name is needed to tell which one
    // failed.
    SCOPED_TRACE(std::string(EnumTypeName<E>()));
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(E));
    // Stops only this helper, so the caller still goes on to the next enumeration.
    ASSERT_NE(info, nullptr) << "not registered";
    EXPECT_EQ(info->name, EnumTypeName<E>());
    // Together with the loop this rules out extra registered entries: every value from 0 to the
    // count minus one is visited, and there is no room for another.
    EXPECT_EQ(info->values.size(), static_cast<size_t>(EnumCount<E>()));
    for (int value = 0; value < EnumCount<E>(); ++value) {
        const std::string_view name = EnumName(static_cast<E>(value));
        ASSERT_FALSE(name.empty()) << "value " << value << " has no name";
        // Starts at a number the loop never reaches, so a lookup that fails without writing cannot
        // pass for the value 0.
        int read = -1;
        // If two values shared a name, this lookup could return only one number for it, and the
        // comparison below would fail for the other.
        EXPECT_TRUE(info->ValueOf(name, read)) << name;
        EXPECT_EQ(read, value) << name << " reads back as another value";
        // The opposite direction, from value to name, is looked up separately; it returns a
        // pointer that is null when the value is unknown, so it is checked before use.
        const std::string* written = info->NameOf(value);
        ASSERT_NE(written, nullptr) << value;
        EXPECT_EQ(*written, name);
    }
}

TEST(EnumControllerTest, EveryEnumerationReadsBackFromItsNames) {
    test::GameFixture game;
    // The list is kept by hand: a new enumeration that assets spell by name is covered only once
    // it has a line here.
    ExpectNamesReadBackAsTheirValues<PoolType>();
    ExpectNamesReadBackAsTheirValues<ParticleType>();
    ExpectNamesReadBackAsTheirValues<UpgradeType>();
    ExpectNamesReadBackAsTheirValues<CoverType>();
    ExpectNamesReadBackAsTheirValues<PlayerState>();
    ExpectNamesReadBackAsTheirValues<EnemySpawnGroupType>();
    ExpectNamesReadBackAsTheirValues<EnemySpawnType>();
    ExpectNamesReadBackAsTheirValues<EnemyMovementState>();
    ExpectNamesReadBackAsTheirValues<BulletType>();
    ExpectNamesReadBackAsTheirValues<GunType>();
    ExpectNamesReadBackAsTheirValues<GunFireType>();
    ExpectNamesReadBackAsTheirValues<GunModelType>();
    ExpectNamesReadBackAsTheirValues<OutFitModelType>();
    ExpectNamesReadBackAsTheirValues<MergableType>();
    ExpectNamesReadBackAsTheirValues<SlotType>();
    ExpectNamesReadBackAsTheirValues<BodyPartType>();
    ExpectNamesReadBackAsTheirValues<SettingButtonType>();
    ExpectNamesReadBackAsTheirValues<GameEndType>();
    ExpectNamesReadBackAsTheirValues<ButtonType>();
    ExpectNamesReadBackAsTheirValues<MainAnimations>();
    ExpectNamesReadBackAsTheirValues<AnimationType>();
}

// GameData.json holds kinds and levels as integers: a file written by an earlier build must read the same.
TEST(EnumControllerTest, TheSaveFileKeepsMergeKindsAndLevelsAsIntegers) {
    test::GameFixture game;
    GameData data;
    // The level is a plain integer whose meaning depends on the kind beside it: M4 is written as 5
    // among the gun models, Level7 as 6 among the outfits.
    data.slotsData = {{false, 0, static_cast<int>(GunModelType::M4), MergableType::Weapon},
                      {false, 1, static_cast<int>(OutFitModelType::Level7), MergableType::Outfit}};
    const std::string text = RecordJson::Write(data);
    // The whole text is compared, so the field order, the indentation and the newline at the end
    // are fixed along with the numbers.
    EXPECT_EQ(text, R"({
    "slotsData": [
        {
            "emptySlot": false,
            "slotIndex": 0,
            "dragableLevel": 5,
            "mergableType": 0
        },
        {
            "emptySlot": false,
            "slotIndex": 1,
            "dragableLevel": 6,
            "mergableType": 1
        }
    ]
}
)");

    GameData read;
    std::string error;
    // Reads text written out by hand instead of the output above, so a change made alike to
    // writing and reading would still be noticed.
    ASSERT_TRUE(RecordJson::Read(R"({"slotsData": [
        {"emptySlot": false, "slotIndex": 3, "dragableLevel": 7, "mergableType": 0},
        {"emptySlot": false, "slotIndex": 4, "dragableLevel": 0, "mergableType": 1}]})",
                                 read, &error))
        << error;
    ASSERT_EQ(read.slotsData.size(), 2u);
    EXPECT_EQ(read.slotsData[0].mergableType, MergableType::Weapon);
    // The stored 7 is turned back into a gun model because its kind is 0; the other entry's 0
    // becomes an outfit level because its kind is 1.
    EXPECT_EQ(static_cast<GunModelType>(read.slotsData[0].dragableLevel), GunModelType::Bat);
    EXPECT_EQ(read.slotsData[1].mergableType, MergableType::Outfit);
    EXPECT_EQ(static_cast<OutFitModelType>(read.slotsData[1].dragableLevel), OutFitModelType::Level1);
}

// The trace names enumeration values, which is what scenario scripts and the soak runs read.
TEST(EnumControllerTest, TraceLinesNameEnumerationValues) {
    test::GameFixture game;
    struct Case {
        const char* name;
        std::function<void()> raise;
        // A piece of the trace line including the brackets, so an additional argument or a number
        // in place of a name would not match.
        const char* args;
    };
    const Case cases[] = {
        {"two enumerations",
         [] { ActionManager::SetActiveGun.Raise(GunType::HandWeapon, GunModelType::Bat); },
         R"("args": ["HandWeapon", "Bat"])"},
        {"the value 0", [] { ActionManager::SetPlayerState.Raise(PlayerState::ThirdPerson); },
         R"("args": ["ThirdPerson"])"},
        {"beside other arguments",
         [] { ActionManager::ReturnItemToPool.Raise(nullptr, PoolType::GhostText); },
         R"("args": [null, "GhostText"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case looks at the first line, so lines left by the case before it have to go.
        game.trace.lines.clear();
        c.raise();
        ASSERT_EQ(game.trace.lines.size(), 1u);
        EXPECT_NE(game.trace.lines[0].find(c.args), std::string::npos) << game.trace.lines[0];
    }
}

TEST(EnumControllerTest, DescriptionIsTheDeclaredTextElseTheName) {
    // Only the first of these has a text of its own, seen in the space; the other two have none
    // and return their names unchanged.
    EXPECT_EQ(EnumExtension::ToDescription(UpgradeType::TestUpgrade), "Test Upgrade");
    EXPECT_EQ(EnumExtension::ToDescription(GunType::Riffle), "Riffle");
    EXPECT_EQ(EnumExtension::ToDescription(PoolType::MergableOutfit), "MergableOutfit");
    EXPECT_EQ(EnumExtension::GetLastValue<GunModelType>(), GunModelType::Bat);
    // The length is one more than the last value because numbering starts at 0: RightLeg is 10,
    // which gives 11.
    EXPECT_EQ(EnumExtension::GetLenght<BodyPartType>(), 11);
}

class Target : public Component, public IFireable {
public:
    // Adds up instead of overwriting, so an effect delivered twice would show as 50 and not 25.
    float taken = 0.f;
    void OnInteractBullet(Transform&, float damage) override { taken += damage; }
};

TEST(EnumControllerTest, InterfacesAreFoundOnObjectsAndHeldWeakly) {
    test::GameFixture game;
    Scene& scene = game.NewScene();
    GameObject& wall = scene.CreateGameObject("Wall");
    GameObject& enemy = scene.CreateGameObject("Enemy");
    enemy.AddComponent<Target>();

    EXPECT_EQ(wall.GetComponent<IFireable>(), nullptr) << "an object without the interface yields none";
    IFireable* fireable = enemy.GetComponent<IFireable>();
    ASSERT_NE(fireable, nullptr);
    // Called through the interface and read back through the concrete type, which shows that both
    // lookups reach the same component.
    fireable->OnInteractBullet(wall.transform(), 25.f);
    EXPECT_FLOAT_EQ(enemy.GetComponent<Target>()->taken, 25.f);

    Ref<IFireable> held(fireable);
    // The plain pointer fireable is invalid after this line; only the weak reference may still be
    // asked.
    scene.DestroyImmediate(enemy);
    EXPECT_FALSE(held) << "a held interface resolves to none once its object is gone";
}

}  // namespace
}  // namespace ks
