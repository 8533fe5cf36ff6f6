// The preference facade: defaults on a fresh installation, set versus change, the upgrade counter,
// write-through to prefs.json, a trace line for every write, the settings switches, and a prefs.json with
// one odd value.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/services/DataFolder.h"
#include "engine/services/PreferenceStore.h"
#include "persistence/PrefManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Drives the PrefManager functions against the data folder the game fixture supplies and checks
// the results from three sides: the facade's own getters, a second PreferenceStore opened on the
// same folder, and the lines traced under "prefs". Several tests walk a table of cases. Except in
// the last test, the rows of a table share one store with no reset between them, so a row has to
// set its own starting value or rely on a key that no earlier row touched.
class PrefManagerTest : public test::GameTest {};

TEST_F(PrefManagerTest, AFreshInstallationReadsTheDefaultsWithoutWritingAnything) {
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 0.f);
    EXPECT_EQ(PrefManager::GetLevel(), 1);
    EXPECT_EQ(PrefManager::GetTutorialIndex(), 0);
    EXPECT_EQ(PrefManager::GetUpgradeLevel(UpgradeType::TestUpgrade), 1);
    EXPECT_EQ(PrefManager::GetUpgradeLevel(static_cast<UpgradeType>(1)), 0) << "any other type reads 0";
    // Checked after the getters, so a getter that stored its default on first read would show up
    // here as a new file.
    EXPECT_FALSE(std::filesystem::exists(game.DataFile("prefs.json")));
    EXPECT_TRUE(game.TraceOf("prefs").empty());
}

TEST_F(PrefManagerTest, SetReplacesAndChangeAdds) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<float()> read;
        float expected;
    };
    const Case cases[] = {
        {"ChangeMoney(-50) with 30 stored",
         [] {
             PrefManager::SetMoney(30.f);
             PrefManager::ChangeMoney(-50.f);
         },
         [] { return PrefManager::GetMoney(); }, -20.f},
        {"money is a float: 0.5 twice",
         [] {
             PrefManager::SetMoney(0.f);
             PrefManager::ChangeMoney(0.5f);
             PrefManager::ChangeMoney(0.5f);
         },
         [] { return PrefManager::GetMoney(); }, 1.f},
        {"ChangeLevel adds",
         [] {
             PrefManager::SetLevel(3);
             PrefManager::ChangeLevel(2);
         },
         [] { return static_cast<float>(PrefManager::GetLevel()); }, 5.f},
        {"a level of 0 is stored as given", [] { PrefManager::SetLevel(0); },
         [] { return static_cast<float>(PrefManager::GetLevel()); }, 0.f},
        {"SetTutorialIndex increments",
         [] {
             // Go by behaviour, not by name: ChangeTutorialIndex stores its argument, while
             // SetTutorialIndex takes none and adds one, so 4 becomes 5.
             PrefManager::ChangeTutorialIndex(4);
             PrefManager::SetTutorialIndex();
         },
         [] { return static_cast<float>(PrefManager::GetTutorialIndex()); }, 5.f},
        {"ChangeTutorialIndex replaces",
         [] {
             // The row before left 5, so this makes it 6; replacing then gives 2, where adding
             // would give 8.
             PrefManager::SetTutorialIndex();
             PrefManager::ChangeTutorialIndex(2);
         },
         [] { return static_cast<float>(PrefManager::GetTutorialIndex()); }, 2.f},
        {"UpdateUpgradeLevel counts from 1",
         [] {
             // Relies on no earlier row having stored an upgrade level: the absent key reads as 1,
             // so one update gives 2.
             PrefManager::UpdateUpgradeLevel(UpgradeType::TestUpgrade);
             PrefManager::UpdateUpgradeLevel(static_cast<UpgradeType>(1));  // not an upgrade: nothing
         },
         [] { return static_cast<float>(PrefManager::GetUpgradeLevel(UpgradeType::TestUpgrade)); }, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_FLOAT_EQ(c.read(), c.expected);
    }
}

TEST_F(PrefManagerTest, CountersStopAtTheEndsOfTheIntRange) {
    struct Case {
        const char* name;
        std::function<void()> act;
        // Read as int here, because float cannot represent INT_MAX and would round it to
        // 2147483648.
        std::function<int()> read;
        int expected;
    };
    const Case cases[] = {
        {"ChangeLevel past the top",
         [] {
             // The plain sum would lie 4 past INT_MAX, and signed overflow is undefined behaviour
             // in C++, so the limit has to be applied without first adding in int.
             PrefManager::SetLevel(INT_MAX - 1);
             PrefManager::ChangeLevel(5);
         },
         [] { return PrefManager::GetLevel(); }, INT_MAX},
        {"ChangeLevel past the bottom",
         [] {
             PrefManager::SetLevel(INT_MIN + 1);
             PrefManager::ChangeLevel(-5);
         },
         [] { return PrefManager::GetLevel(); }, INT_MIN},
        {"ChangeLevel inside the range still adds",
         [] {
             PrefManager::SetLevel(INT_MAX);
             PrefManager::ChangeLevel(-1);
         },
         [] { return PrefManager::GetLevel(); }, INT_MAX - 1},
        {"SetTutorialIndex at the top",
         [] {
             PrefManager::ChangeTutorialIndex(INT_MAX);
             PrefManager::SetTutorialIndex();
         },
         [] { return PrefManager::GetTutorialIndex(); }, INT_MAX},
        {"UpdateUpgradeLevel at the top",
         [] {
             // Written straight to the store because UpdateUpgradeLevel moves one step at a time;
             // the key must match the one GetUpgradeLevel reads.
             PreferenceStore::Current().SetInt("UpgradeLevelTest", INT_MAX);
             PrefManager::UpdateUpgradeLevel(UpgradeType::TestUpgrade);
         },
         [] { return PrefManager::GetUpgradeLevel(UpgradeType::TestUpgrade); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(PrefManagerTest, WritesGoThroughToTheStoreFileAndTheTrace) {
    PrefManager::SetMoney(1500.f);
    PrefManager::SetLevel(4);
    // Opened after the writes and separate from the store PrefManager uses, so it finds the values
    // only if they have already reached the folder.
    PreferenceStore reopened(game.dataDir);
    EXPECT_FLOAT_EQ(reopened.GetFloat("PrefMoney"), 1500.f);
    EXPECT_EQ(reopened.GetInt("LevelIndex"), 4);

    const auto prefs = game.TraceOf("prefs");
    ASSERT_EQ(prefs.size(), 2u);
    EXPECT_NE(prefs[0].find("\"key\": \"PrefMoney\", \"value\": 1500"), std::string::npos) << prefs[0];
    EXPECT_NE(prefs[1].find("\"key\": \"LevelIndex\", \"value\": 4"), std::string::npos) << prefs[1];
}

TEST_F(PrefManagerTest, TheSettingsSwitchesAreIntegersOneForOnAndOnWhenAbsent) {
    struct Case {
        const char* name;
        std::optional<int> stored;  // none: the key is absent
        bool on;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true}, {"1", 1, true}, {"0", 0, false}, {"any other value", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys get the same stored value, so one expected result serves both getters; the
        // absent row deletes them, which keeps it independent of earlier writes.
        for (const char* key : {PrefManager::PREF_SOUND_ON, PrefManager::PREF_VIBRATION_ON}) {
            if (c.stored)
                PreferenceStore::Current().SetInt(key, *c.stored);
            else
                PreferenceStore::Current().DeleteKey(key);
        }
        EXPECT_EQ(PrefManager::GetSoundOn(), c.on);
        EXPECT_EQ(PrefManager::GetVibrationOn(), c.on);
    }

    PrefManager::SetSoundOn(false);
    PrefManager::SetVibrationOn(true);
    PreferenceStore restarted(game.dataDir);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(restarted.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(restarted.GetInt("VibrationOn", -1), 1);
    const auto prefs = game.TraceOf("prefs");
    // Looks at the last two lines only, because the rows above also wrote to the store; the size
    // check keeps size() - 2 from wrapping below zero.
    ASSERT_GE(prefs.size(), 2u);
    EXPECT_NE(prefs[prefs.size() - 2].find("\"key\": \"SoundOn\", \"value\": 0"), std::string::npos);
    EXPECT_NE(prefs.back().find("\"key\": \"VibrationOn\", \"value\": 1"), std::string::npos);
}

TEST_F(PrefManagerTest, OneOddValueInPrefsJsonCostsNeitherTheLevelNorTheMoney) {
    struct Case {
        const char* name;
        const char* level;  // as written in the file
        int expectedLevel;
        bool warned;
    };
    const Case cases[] = {
        {"a whole-number float is the level", "3.0", 3, false},
        {"a level that is not a number is dropped alone", "\"x\"", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as a folder name, so it must be valid in a path; a separate folder
        // keeps one row's files out of the next row's checks.
        const std::string folder = game.dataDir + "/" + c.name;
        std::filesystem::create_directories(folder);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the facade first reads it.
        std::ofstream(folder + "/prefs.json") << R"({"ints": {"LevelIndex": )" << c.level
                                              << R"(, "TutorialIndex": 2}, "floats": {"PrefMoney": 250.5}})";
        DataFolder::SetOverride(folder);
        game.log.Clear();

        EXPECT_EQ(PrefManager::GetLevel(), c.expectedLevel);
        EXPECT_FLOAT_EQ(PrefManager::GetMoney(), 250.5f);
        EXPECT_EQ(PrefManager::GetTutorialIndex(), 2);
        EXPECT_EQ(game.log.Lines().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(game.log.Lines()[0].text.find("ints.LevelIndex"), std::string::npos);
            EXPECT_TRUE(std::filesystem::exists(folder + "/prefs.json.corrupt"));
        }
    }
    // Puts the fixture's folder back; the loop has only EXPECT checks, which do not return early,
    // so a failed row cannot skip this.
    DataFolder::SetOverride(game.dataDir);
}

}  // namespace
}  // namespace ks
