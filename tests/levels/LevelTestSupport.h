#pragma once
// Shared pieces of the level tests: the game fixture with the enemy types registered, test
// enemies whose death and boss steps a test drives by hand, a recorder of the fight's outcome, and a
// temporary asset folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "enemies/EnemyBoss.h"
#include "enemies/EnemyTypes.h"
#include "levels/EnemyWave.h"
#include "tests/support/GameFixture.h"

namespace ks::levels_test {

// Registers what the level templates use beyond the game fixture's registration (the enemies, until the
// game registration includes them; registering twice is harmless).
inline void RegisterLevelTestTypes() {
    RegisterEnemyTypes(TypeRegistry::Instance());
}

// An enemy that counts its set-ups and dies when told to, reporting to its wave as a real one does.
class TestEnemy : public EnemyBase {
public:
    int initializeCount = 0;
    void Initialize() override { ++initializeCount; }
    void Kill() {
        died = true;
        if (EnemyWave* wave = GetComponentInParent<EnemyWave>()) wave->EnemyDied(this);
    }
};

// A boss that takes its health steps and dies when told to, reporting each to its wave.
class TestBoss : public EnemyBoss {
public:
    int initializeCount = 0;
    void Initialize() override { ++initializeCount; }
    void TakeStep() {
        ++healthIndex;
        Report();
    }
    void Kill() {
        died = true;
        Report();
    }

private:
    void Report() {
        if (EnemyWave* wave = GetComponentInParent<EnemyWave>()) wave->EnemyDied(this);
    }
};

// Records what the fight's end produced: WaveClear raises, AimActive values, GameWin and GameFail.
class OutcomeProbe : public Component {
public:
    std::vector<EnemyWave*> clears;
    std::vector<bool> aims;
    int wins = 0;
    int fails = 0;

    // Subscribes to the hub now and to the game manager's events (after its own handlers).
    void Listen() {
        ActionManager::WaveClear.Add(*this, &OutcomeProbe::OnWaveClear);
        ActionManager::AimActive.Add(*this, &OutcomeProbe::OnAimActive);
        GameManager::Instance().GameWin.Add(*this, &OutcomeProbe::OnGameWin);
        GameManager::Instance().GameFail.Add(*this, &OutcomeProbe::OnGameFail);
    }
    void OnWaveClear(EnemyWave* wave) { clears.push_back(wave); }
    void OnAimActive(bool active) { aims.push_back(active); }
    void OnGameWin() { ++wins; }
    void OnGameFail() { ++fails; }
};

// A fresh folder under the temporary directory, removed at the end of the test.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ks-levels-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempAssets() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& Path() const { return path_; }
    void Write(const std::string& rel, const std::string& text) const {
        const std::filesystem::path file(path_ + "/" + rel);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const std::string& rel) const {
        std::ifstream in(path_ + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

// The repository's asset folder, as the game fixture uses it.
inline std::string RepositoryAssets() {
    const char* assets = getenv("KS_ASSETS");
    return assets ? assets : "assets";
}

}  // namespace ks::levels_test
