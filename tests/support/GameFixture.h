#pragma once
// GameFixture: what a game test needs around it, in one object.
// - An engine on the headless clock (60 fps) with the tween system, every engine and game type
//   registered, and the asset folder of the repository (KS_ASSETS, else "assets").
// - A fresh temporary data folder (preferences and GameData.json), removed afterwards.
// - A trace recorder (preference writes included, as the runner wires them) and a log capture.
// - An empty event hub before and after the test: the hub is process state and would otherwise carry
//   handlers from one test into the next.
// - Scenes built in code (NewScene) or from inline JSON (BuildScene); SetSceneText makes a later load
//   of that name (GameManager::RestartLevel loads "Main") build the given text.
// Use it as a member of a test class, or derive tests from GameTest.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameRegistration.h"
#include "core/ActionManager.h"
#include "core/CoreTypes.h"
#include "engine/EngineTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Trace.h"
#include "engine/services/DataFolder.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "levels/LevelTypes.h"
#include "persistence/PersistenceTypes.h"
#include "pools/PoolTypes.h"

namespace ks::test {

class GameFixture {
public:
    GameFixture() {
        TypeRegistry& registry = TypeRegistry::Instance();
        RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterPersistenceTypes(registry);
        RegisterLevelTypes(registry);
        RegisterPoolTypes(registry);
        RegisterGameTypes(registry);
        const char* assets = getenv("KS_ASSETS");
        AssetDatabase::SetRoot(assets ? assets : "assets");

        std::string pattern = (std::filesystem::temp_directory_path() / "ks-game-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir = pattern;
        DataFolder::SetOverride(dataDir);

        ActionManager::ClearActionManagerData();
        Trace::SetSink(&trace);
        // Preference writes reach the trace as in a run of the game.
        PreferenceStore::SetWriteListener([](const PrefWrite& write) {
            if (!Trace::On()) return;
            if (write.kind == PrefWrite::Kind::Int) Trace::Prefs(write.key, write.intValue);
            if (write.kind == PrefWrite::Kind::Float) Trace::Prefs(write.key, write.floatValue);
            if (write.kind == PrefWrite::Kind::Deleted) Trace::Prefs(write.key, nullptr);
        });
        engine.AddSystem(&tweens);
        engine.SetSceneSource([this](Scene& scene, const std::string& name) {
            ++loads[name];
            auto text = sceneTexts.find(name);
            if (text != sceneTexts.end())
                return AssetDatabase::BuildSceneFromText(scene, text->second,
                                                         "inline " + name + ".scene.json");
            return AssetDatabase::BuildScene(scene, name);
        });
    }

    ~GameFixture() {
        engine.RemoveSystem(&tweens);
        PreferenceStore::SetWriteListener(nullptr);
        ActionManager::ClearActionManagerData();
        Trace::SetSink(nullptr);
        DataFolder::SetOverride("");
        std::error_code ignored;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ignored);
    }

    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    // An empty live scene, replacing the current one at once.
    Scene& NewScene(std::string name = "Main") { return engine.CreateEmptyScene(std::move(name)); }

    // A live scene built at once from inline JSON (a list of root objects); fails the test on error.
    Scene& BuildScene(std::string_view json, std::string name = "Main") {
        Scene& scene = engine.CreateEmptyScene(name);
        AssetError error;
        EXPECT_TRUE(AssetDatabase::BuildSceneFromText(scene, json, "inline " + name + ".scene.json", &error))
            << error.Message();
        return scene;
    }

    // Later loads of scene `name` build this text.
    void SetSceneText(const std::string& name, std::string json) { sceneTexts[name] = std::move(json); }

    Scene& ActiveScene() { return *engine.ActiveScene(); }

    // Trace lines of one kind ("hub", "game", "file", ...), in order.
    std::vector<std::string> TraceOf(std::string_view kind) const {
        const std::string needle = "\"kind\": \"" + std::string(kind) + "\"";
        std::vector<std::string> out;
        for (const std::string& line : trace.lines)
            if (line.find(needle) != std::string::npos) out.push_back(line);
        return out;
    }

    // The path of a file in the data folder.
    std::string DataFile(const std::string& name) const { return dataDir + "/" + name; }

    Engine engine;
    TweenSystem tweens;
    std::string dataDir;
    TraceRecorder trace;
    LogCapture log;
    std::map<std::string, std::string> sceneTexts;
    std::map<std::string, int> loads;  // scene loads through the scene source, by name
};

// A test whose fixture is a GameFixture named `game`.
class GameTest : public ::testing::Test {
protected:
    GameFixture game;
};

}  // namespace ks::test
