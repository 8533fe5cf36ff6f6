/*
 * Turns short case descriptions into scene text, runs the fight and reads back what happened.
 * SetUp loads the models, the gun and the registry into the asset cache under fixed names, and the
 * scene text refers to those names. Build() joins the JSON of enemies and covers into one scene,
 * connects the player to the hub, runs a frame and starts the wave. Tests then advance time with
 * RunUntil() and look at enemies, the player probe or the trace. The hub, the player link and the
 * asset cache are shared by the whole process, so they are emptied between fights or tests.
 */
#pragma once
// EnemyTest: a small fight on the headless clock for the enemy tests.
// - The ragdoll model made from the bundled humanoid, small guns of every kind, and a template registry
//   naming them; the pools of bullets, damage numbers and bombs of the bundled content.
// - A player stand-in (an IFireable with a collider that answers the hub's GetPlayerTransform), the
//   ground, and a level with a wave and cover walls whose points the case places.
// - Shots are read from the trace (every bullet the pool hands out), arrivals by polling.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/Interfaces.h"
#include "core/SceneObjectExtension.h"
#include "enemies/BodyArmor.h"
#include "enemies/EnemyBase.h"
#include "enemies/PlayerLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Time.h"
#include "levels/EnemyWave.h"
#include "player/AnimationController.h"
#include "tests/ragdoll/RagdollTestSupport.h"
#include "tests/support/GameFixture.h"

namespace ks::enemies_test {

// The player as the enemies see it: something to hit, standing where the case puts it.
class PlayerProbe : public Component, public IFireable {
public:
    // One entry per hit, in the order they landed.
    std::vector<float> damages;
    void OnInteractBullet(Transform& /*bulletTransform*/, float damage) override {
        damages.push_back(damage);
    }
    float Total() const {
        float total = 0.f;
        for (float d : damages) total += d;
        return total;
    }
};

// All the gun kinds share one template, so cases differ in the kind and not in the weapon. Only V2
// leads to the armoured model. The asset names must match those SetUp loads.
constexpr const char* kGuns = R"({"type": "PrefabManager", "fields": {
    "enemyGroups": [{"type": "BikerGang", "enemyPrefabs": [
        {"enemyType": "V1", "enemyPrefab": {"asset": "tests/enemies/Model"}},
        {"enemyType": "V2", "enemyPrefab": {"asset": "tests/enemies/ArmouredModel"}},
        {"enemyType": "Boss", "enemyPrefab": {"asset": "tests/enemies/Model"}},
        {"enemyType": "SuicideBomber", "enemyPrefab": {"asset": "tests/enemies/Model"}}]}],
    "gunPrefabs": [
        {"gunType": "Pistol", "gunModels": [{"gunModelType": "Pistol1", "gunPrefab": {"asset": "tests/enemies/Gun"}}]},
        {"gunType": "Shotgun", "gunModels": [{"gunModelType": "Shotgun", "gunPrefab": {"asset": "tests/enemies/Gun"}}]},
        {"gunType": "SMG", "gunModels": [{"gunModelType": "SMG", "gunPrefab": {"asset": "tests/enemies/Gun"}}]},
        {"gunType": "Riffle", "gunModels": [{"gunModelType": "AK47", "gunPrefab": {"asset": "tests/enemies/Gun"}}]},
        {"gunType": "HandWeapon", "gunModels": [{"gunModelType": "Knife", "gunPrefab": {"asset": "tests/enemies/Gun"}}]}]
}})";

// The fire point refers to the Muzzle child, 0.3 m in front of the gun's origin.
constexpr const char* kGun = R"({"name": "Gun",
    "components": [{"type": "WeaponController", "firePoint": {"ref": "Muzzle"},
                    "weaponSettings": {"damage": 10, "fireRate": 2}}],
    "children": [{"name": "Muzzle", "position": [0, 0, 0.3]}]})";

// One enemy of the case: its component and fields, its movement and the cover walls it uses.
struct EnemySetup {
    std::string kind = "Enemy";
    // Raw JSON members put in as they stand between two commas, so the text must not be empty or
    // bring its own comma at either end.
    std::string fields = R"("gunType": "Riffle", "gunModelType": "AK47")";
    std::string movement = "EnemyMovement";
    // May stay empty: EnemyJson adds the separating comma only when there is text.
    std::string movementFields;
    // Names of cover walls under Level, in the order the enemy is given them. Each needs a
    // CoverSetup of the same name.
    std::vector<std::string> covers = {"Cover A"};
    float z = 0.f;
};

// A cover wall of the case: its kind and its points.
struct CoverSetup {
    // Also a part of the scene path that the references use, so it has to be unique within a
    // fight.
    std::string name = "Cover A";
    std::string coverType = "Uncovered";
    // Level coordinates, as neither Level nor the wall is moved from the origin. The enemy ends
    // its run on the last one.
    std::vector<Vector3> points = {{0, 0, 5}};
};

class EnemyTest : public test::GameTest {
protected:
    EnemyTest() { game.engine.AddSystem(&physics); }
    ~EnemyTest() override {
        // The engine was given the address of a member of this fixture, so it has to let go before
        // that member is destroyed.
        game.engine.RemoveSystem(&physics);
        // These hooks are static and would otherwise carry one test's functions into the next.
        PlayerLink::stanceOf = nullptr;
        PlayerLink::enemyKilled = nullptr;
        AssetDatabase::ClearCache();
    }

    void SetUp() override {
        // The scene text creates the probe by this name, so it must be registered before any
        // Build().
        TypeRegistry::Instance().Component<PlayerProbe>("PlayerProbe");
        ASSERT_NE(ragdoll_test::RagdollModel("tests/enemies/Model"), nullptr);
        // A second copy of the model, because AddArmour changes the template itself. With a shared
        // one, plain enemies would carry the vest as well.
        const Template* armoured = ragdoll_test::RagdollModel("tests/enemies/ArmouredModel");
        ASSERT_NE(armoured, nullptr);
        AddArmour(armoured->Root());
        AssetError error;
        ASSERT_NE(AssetDatabase::LoadTemplateFromText(kGun, "tests/enemies/Gun", &error), nullptr)
            << error.Message();
        // Loaded last, since the registry refers to the models and the gun by name.
        ASSERT_NE(AssetDatabase::LoadDataFromText(kGuns, "tests/enemies/Prefabs", nullptr, &error), nullptr)
            << error.Message();
    }

    // A vest of 100 on the chest, hidden until an armoured enemy wears it, with its broken piece.
    static void AddArmour(GameObject& model);

    // Writes a JSON array with six decimals, so {0, 0, 5} becomes [0.000000, 0.000000, 5.000000].
    static std::string Vec(const Vector3& p) {
        std::string out = "[";
        out += std::to_string(p.x);
        out += ", ";
        out += std::to_string(p.y);
        out += ", ";
        out += std::to_string(p.z);
        out += "]";
        return out;
    }

    static std::string EnemyJson(const EnemySetup& row, int index) {
        // EnemyAt() looks enemies up by this same pattern, so the two must change together.
        const std::string name = "Enemy " + std::to_string(index);
        std::string covers;
        for (const std::string& cover : row.covers) {
            if (!covers.empty()) covers += ", ";
            covers += R"({"ref": "Level/)";
            covers += cover;
            covers += "\"}";
        }
        std::string out = R"({"name": ")";
        out += name;
        out += R"(", "position": )";
        out += Vec({0.f, 0.f, row.z});
        out += R"(, "components": [{"type": ")";
        out += row.kind;
        out += R"(", )";
        out += row.fields;
        // The bar is a child of the enemy but is referenced by its full path from the scene root,
        // which is why the enemy's name appears here again.
        out += R"(, "healthBarImage": {"ref": "Level/Wave/)";
        out += name;
        out += R"(/Health Bar"}}, {"type": ")";
        out += row.movement;
        out += R"(", "coverWalls": [)";
        out += covers;
        out += "]";
        if (!row.movementFields.empty()) {
            out += ", ";
            out += row.movementFields;
        }
        out += R"(}], "children": [{"name": "Health Bar", "position": [0, 2.1, 0]}]})";
        return out;
    }

    static std::string CoverJson(const CoverSetup& cover) {
        // Two lists grow side by side: the child objects with their positions, and the references
        // that put them in path order. Point 1 of Cover A is referenced as Level/Cover A/Point 1.
        std::string points, refs;
        for (size_t i = 0; i < cover.points.size(); ++i) {
            const std::string name = "Point " + std::to_string(i);
            if (i) {
                points += ", ";
                refs += ", ";
            }
            points += R"({"name": ")";
            points += name;
            points += R"(", "position": )";
            points += Vec(cover.points[i]);
            points += "}";
            refs += R"({"ref": "Level/)";
            refs += cover.name;
            refs += "/";
            refs += name;
            refs += "\"}";
        }
        std::string out = R"({"name": ")";
        out += cover.name;
        out += R"(", "components": [{"type": "CoverWall", "coverType": ")";
        out += cover.coverType;
        out += R"(", "pathPoints": [)";
        out += refs;
        out += R"(]}], "children": [)";
        out += points;
        out += "]}";
        return out;
    }

    // Builds the fight and starts the wave at once.
    void Build(const std::vector<EnemySetup>& setups, const std::vector<CoverSetup>& covers = {CoverSetup{}},
               Vector3 playerAt = {0, 0, 15}) {
        // A fresh hub for each fight of a test, as a scene reload empties it.
        ActionManager::ClearActionManagerData();
        // Separators go in before every entry but the first. The scene text puts a comma ahead of
        // the walls, so at least one cover is needed for valid JSON.
        std::string enemies, walls;
        for (size_t i = 0; i < setups.size(); ++i)
            enemies += (i ? ", " : "") + EnemyJson(setups[i], static_cast<int>(i));
        for (size_t i = 0; i < covers.size(); ++i) walls += (i ? ", " : "") + CoverJson(covers[i]);
        // No brackets here, because the scene text around it already has them.
        const std::string p = std::to_string(playerAt.x) + ", " + std::to_string(playerAt.y) + ", " +
                              std::to_string(playerAt.z);
        game.BuildScene(
            R"([
            {"name": "Managers", "components": [{"type": "ZelmManagers", "prefabManger": {"asset": "tests/enemies/Prefabs"}}]},
            {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
                {"poolType": "PistolBullet", "startingCreateCount": 10, "prefabs": [{"asset": "templates/pool/Bullet"}]},
                {"poolType": "GhostText", "startingCreateCount": 2, "prefabs": [{"asset": "templates/pool/GhostText"}]},
                {"poolType": "BigBomb", "startingCreateCount": 2, "prefabs": [{"asset": "templates/pool/BigBomb"}]}]}]},
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
            {"name": "Player", "position": [)" +
            p +
            R"(], "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [0.6, 1.8, 0.6]}, {"type": "PlayerProbe"}]},
            {"name": "Level", "children": [{"name": "Wave", "components": [{"type": "EnemyWave"}], "children": [)" +
            enemies + "]}, " + walls + "]}]");
        // The listeners are added after the hub was cleared, which would have removed them, and
        // before the first frame, in which enemies may already ask for the player.
        Transform* player = &game.ActiveScene().Find("Player")->transform();
        ActionManager::GetPlayerTransform.Add([player] { return player; });
        // Adds up over all the fights of one test, as Build() does not reset the count.
        ActionManager::WaveClear.Add([this](EnemyWave*) { ++waveClears; });
        game.engine.Frame();
        // Taken after the first frame and right before the wave starts, so elapsed times leave out
        // the set-up.
        startTime = Time::GameTimeExact();
        game.ActiveScene().Find("Level/Wave")->GetComponent<EnemyWave>()->StartWave();
    }

    // Asks for the base type unless told otherwise. The object is found by path even after a death
    // has switched it off, and it must carry a component of type T.
    template <class T = EnemyBase>
    T& EnemyAt(int index = 0) {
        GameObject* object = game.ActiveScene().Find("Level/Wave/Enemy " + std::to_string(index));
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<T>();
    }
    PlayerProbe& Player() { return *game.ActiveScene().Find("Player")->GetComponent<PlayerProbe>(); }

    // Times of the pool's hand-outs of this kind since the start ("PistolBullet", "GhostText", "BigBomb").
    std::vector<double> HandOuts(const std::string& kind) const {
        std::vector<double> times;
        for (const std::string& line : game.TraceOf("query")) {
            const nlohmann::json event = nlohmann::json::parse(line);
            // Trace events without a slot read as an empty string and are skipped. The next check
            // tests for missing arguments before it reads the first one, which is the pool kind.
            if (event.value("slot", "") != "GetItemFromPool") continue;
            if (event["args"].empty() || event["args"][0] != kind) continue;
            // The time is kept as the trace has it and startTime is not subtracted.
            times.push_back(event["t"].get<double>());
        }
        return times;
    }

    // Runs frames until the condition holds (at most `seconds`); the game time then, or -1.
    template <class Condition>
    double RunUntil(Condition condition, double seconds = 10.0) {
        // The condition is tested before any frame runs, so one that already holds returns at once
        // without moving the clock. It is tested again after the last frame, before the time limit
        // gives up.
        const double end = Time::GameTimeExact() + seconds;
        while (!condition()) {
            if (Time::GameTimeExact() >= end) return -1.0;
            game.engine.Frame();
        }
        return Time::GameTimeExact();
    }

    // Owned by the fixture while the engine uses it by address, from the constructor to the
    // destructor.
    PhysicsSystem physics;
    double startTime = 0.0;
    int waveClears = 0;
};

// Defined outside the class in a header, so it must be inline for several test sources to include
// it.
inline void EnemyTest::AddArmour(GameObject& model) {
    Scene& scene = model.scene();
    Transform* chest = SceneObjectExtension::FindDeepChild(model.transform(), "mixamorig:Spine1");
    ASSERT_NE(chest, nullptr);
    // Builds a chain under the chest bone: Armor holds Vest, and Vest holds Vest Broken. All three
    // are created dormant.
    GameObject& armours = scene.CreateDormant("Armor", chest);
    GameObject& vest = scene.CreateDormant("Vest", &armours.transform());
    vest.transform().SetLocalPosition({0.f, 0.17f, 0.02f});
    vest.AddComponent<BoxCollider>().size = {0.5f, 0.36f, 0.3f};
    GameObject& broken = scene.CreateDormant("Vest Broken", &vest.transform());
    broken.AddComponent<BoxCollider>().size = {0.5f, 0.36f, 0.1f};
    // The broken piece has its own body and collider, so physics can move it apart from the vest.
    broken.AddComponent<Rigidbody>().mass = 2.f;
    vest.AddComponent<BodyArmor>().brokenArmor.Reset(&broken.transform());
    // The controller is given the parent and not the vest itself, so the vest is reached as a
    // child of it.
    model.GetComponent<AnimationController>()->armorsParent.Reset(&armours.transform());
}

}  // namespace ks::enemies_test
