// Preferences survive a restart, are written through atomically, and a corrupt file is moved aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        Files::SetFailureHook({});
        PreferenceStore::SetWriteListener({});
    }
    std::string Prefs() const { return folder.Read("prefs.json"); }
    TempFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartInTheDocumentedFile) {
    {
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("LevelIndex", 1), 1);
        EXPECT_FALSE(store.HasKey("LevelIndex"));
        store.SetInt("LevelIndex", 3);
        store.SetFloat("PrefMoney", 1500.f);
    }
    EXPECT_EQ(Prefs(), R"({
    "ints": {
        "LevelIndex": 3
    },
    "floats": {
        "PrefMoney": 1500.0
    }
})"
                       "\n");
    PreferenceStore restarted(folder.Path());
    EXPECT_EQ(restarted.GetInt("LevelIndex", 1), 3);
    EXPECT_FLOAT_EQ(restarted.GetFloat("PrefMoney"), 1500.f);
    EXPECT_TRUE(restarted.HasKey("PrefMoney"));
}

TEST_F(PreferenceStoreTest, KeysHoldOneKindAndDeletesAreWritten) {
    PreferenceStore store(folder.Path());
    store.SetFloat("Mixed", 0.5f);
    store.SetInt("Mixed", 2);  // replaces the float
    EXPECT_EQ(store.GetInt("Mixed"), 2);
    EXPECT_EQ(store.GetFloat("Mixed", -1.f), -1.f);
    store.SetFloat("Gone", 1.f);
    store.DeleteKey("Gone");
    PreferenceStore restarted(folder.Path());
    EXPECT_FALSE(restarted.HasKey("Gone"));
    EXPECT_EQ(restarted.GetInt("Mixed"), 2);
}

TEST_F(PreferenceStoreTest, AFailureBeforeTheRenameLeavesTheOldFileReadable) {
    for (AtomicWriteStep step :
         {AtomicWriteStep::Create, AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        PreferenceStore store(folder.Path());
        store.SetInt("LevelIndex", 3);
        const std::string before = Prefs();
        Files::SetFailureHook([step](AtomicWriteStep at, const std::string&) { return at == step; });
        LogCapture log;
        store.SetInt("LevelIndex", 4);
        Files::SetFailureHook({});
        EXPECT_EQ(store.GetInt("LevelIndex"), 4) << "the value stays in memory";
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(Prefs(), before);
        EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("LevelIndex"), 3);
        EXPECT_EQ(Files::ListFiles(folder.Path()), std::vector<std::string>{"prefs.json"})
            << "no temporary left";
    }
}

TEST_F(PreferenceStoreTest, CorruptFilesAreMovedAsideWithAWarningAndDefaultsApply) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"not JSON", "{\"ints\": {\"LevelIndex\": 3"},
        {"not an object", "[1, 2]"},
        {"an int that is not an integer", R"({"ints": {"LevelIndex": 2.5}})"},
        {"a float that is not a number", R"({"floats": {"PrefMoney": "lots"}})"},
        {"an unknown section", R"({"ints": {}, "strings": {}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.File("prefs.json.corrupt"));
        folder.Write("prefs.json", c.text);
        LogCapture log;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("LevelIndex", 1), 1);
        EXPECT_FALSE(Files::Exists(folder.File("prefs.json")));
        EXPECT_EQ(folder.Read("prefs.json.corrupt"), c.text) << "kept as the person left it";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find("prefs.json.corrupt"), std::string::npos);
    }
    // A second corrupt file does not overwrite the first copy.
    folder.Write("prefs.json", "second");
    PreferenceStore again(folder.Path());
    EXPECT_EQ(folder.Read("prefs.json.corrupt.1"), "second");
    EXPECT_EQ(folder.Read("prefs.json.corrupt"), cases[4].text);
}

TEST_F(PreferenceStoreTest, HandEditedFilesWithIntegralFloatsAreRead) {
    folder.Write("prefs.json", R"({"floats": {"PrefMoney": 20}, "ints": {"LevelIndex": 7}})");
    PreferenceStore store(folder.Path());
    EXPECT_FLOAT_EQ(store.GetFloat("PrefMoney"), 20.f);
    EXPECT_EQ(store.GetInt("LevelIndex"), 7);
    EXPECT_TRUE(Files::Exists(folder.File("prefs.json")));
}

TEST_F(PreferenceStoreTest, TheListenerSeesEveryWrite) {
    std::vector<std::string> seen;
    PreferenceStore::SetWriteListener([&](const PrefWrite& w) {
        seen.push_back(std::string(w.key) + (w.kind == PrefWrite::Kind::Int ? "=" + std::to_string(w.intValue)
                                             : w.kind == PrefWrite::Kind::Float
                                                 ? "~" + std::to_string(w.floatValue)
                                                 : " deleted"));
    });
    PreferenceStore store(folder.Path());
    store.SetInt("LevelIndex", 2);
    store.SetFloat("PrefMoney", 0.5f);
    store.DeleteKey("LevelIndex");
    store.DeleteKey("Absent");
    EXPECT_EQ(seen, (std::vector<std::string>{"LevelIndex=2", "PrefMoney~0.500000", "LevelIndex deleted"}));
}

TEST_F(PreferenceStoreTest, CurrentFollowsTheDataFolder) {
    DataFolder::SetOverride(folder.Path() + "/data");
    PreferenceStore::Current().SetInt("LevelIndex", 5);
    EXPECT_TRUE(Files::Exists(folder.File("data/prefs.json")));
    DataFolder::SetOverride(folder.Path() + "/other");
    EXPECT_EQ(PreferenceStore::Current().GetInt("LevelIndex", 1), 1);
    DataFolder::SetOverride("");
}

}  // namespace
}  // namespace ks::test
