// Preferences survive a restart and are written through atomically; a bad value costs only its own key,
// a corrupt file is set aside and an unreadable one is never overwritten.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "engine/services/PreferenceStore.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Drives the preference store through real files: a store is opened on a folder, changed, and then
// either the bytes of prefs.json are compared or a second store is opened on the same folder to
// stand for a restart. LogCapture shows what the store reported, and the failure hooks in Files
// stand in for a failing disk. The rule behind most cases is that what the player saved is kept:
// damage is copied or moved aside first, and when that is impossible the store goes on in memory
// and leaves the file alone.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The hooks and the listener are static and would otherwise act on the stores of the next
    // test.
    void TearDown() override {
        Files::SetFailureHook({});
        Files::SetOperationFailureHook({});
        PreferenceStore::SetWriteListener({});
    }
    std::string Prefs() const { return folder.Read("prefs.json"); }
    TempFolder folder;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartInTheDocumentedFile) {
    {
        // The inner scope ends this store before the second one opens, so the values can only come
        // from the file.
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("LevelIndex", 1), 1);
        // Asking with a default does not create the key.
        EXPECT_FALSE(store.HasKey("LevelIndex"));
        store.SetInt("LevelIndex", 3);
        store.SetFloat("PrefMoney", 1500.f);
    }
    // Compared byte for byte: ints before floats, four spaces of indent and a newline at the end.
    // A change in the layout has to be made here too.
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
    // Setting the int removed the float of the same name, so the caller's default of -1 comes
    // back.
    EXPECT_EQ(store.GetFloat("Mixed", -1.f), -1.f);
    store.SetFloat("Gone", 1.f);
    store.DeleteKey("Gone");
    // The first store is still alive here, so the delete must have been written by DeleteKey
    // itself and not on destruction.
    PreferenceStore restarted(folder.Path());
    EXPECT_FALSE(restarted.HasKey("Gone"));
    EXPECT_EQ(restarted.GetInt("Mixed"), 2);
}

TEST_F(PreferenceStoreTest, AFailureBeforeTheRenameLeavesTheOldFileReadable) {
    // SyncFolder is left out because it comes after the rename, when the new file is already in
    // place.
    for (AtomicWriteStep step :
         {AtomicWriteStep::Create, AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        PreferenceStore store(folder.Path());
        // Saved with no hook set, so every pass starts from a good file holding 3, whichever step
        // failed in the pass before.
        store.SetInt("LevelIndex", 3);
        const std::string before = Prefs();
        Files::SetFailureHook([step](AtomicWriteStep at, const std::string&) { return at == step; });
        // Starts after the good save, so the single line expected below belongs to the failed one.
        LogCapture log;
        store.SetInt("LevelIndex", 4);
        Files::SetFailureHook({});
        EXPECT_EQ(store.GetInt("LevelIndex"), 4) << "the value stays in memory";
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(Prefs(), before);
        // A fresh store reads 3 from disk while the running one answers 4: a failed save parts
        // memory from file but loses neither.
        EXPECT_EQ(PreferenceStore(folder.Path()).GetInt("LevelIndex"), 3);
        EXPECT_EQ(Files::ListFiles(folder.Path()), std::vector<std::string>{"prefs.json"})
            << "no temporary left";
    }
}

// A run killed in the middle of a save leaves its temporary; opening the store clears those of prefs.json
// and nothing else.
TEST_F(PreferenceStoreTest, OpeningRemovesTheTemporariesAKilledRunLeft) {
    folder.Write("prefs.json", R"({"ints": {"LevelIndex": 4}, "floats": {}})");
    folder.Write("prefs.json.tmp-Ab12Cd", R"({"ints": {"LevelIndex": 5}, "fl)");
    folder.Write("prefs.json.tmp-000000", "");
    // Fits the pattern of a temporary but belongs to another file, so it must outlive the opening.
    folder.Write("GameData.json.tmp-Ab12Cd", "{}");
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("LevelIndex"), 4) << "the whole file, not the cut-short temporary";
    EXPECT_EQ(Files::ListFiles(folder.Path()),
              (std::vector<std::string>{"GameData.json.tmp-Ab12Cd", "prefs.json"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("Removed 2 temporary files of " + folder.File("prefs.json")),
              std::string::npos)
        << log.Lines()[0].text;
}

TEST_F(PreferenceStoreTest, TextsThatAreNotAnObjectAreMovedAsideWithAWarningAndDefaultsApply) {
    struct Case {
        const char* name;
        const char* text;
        const char* aside;  // each copy is kept beside the earlier ones
    };
    // The cases share one folder and their order matters: each pass leaves its copy behind, so the
    // names run on from .corrupt to .corrupt.1 and .corrupt.2.
    const Case cases[] = {
        {"not JSON", "{\"ints\": {\"LevelIndex\": 3", "prefs.json.corrupt"},
        {"not an object", "[1, 2]", "prefs.json.corrupt.1"},
        {"empty", "", "prefs.json.corrupt.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("prefs.json", c.text);
        LogCapture log;
        PreferenceStore store(folder.Path());
        EXPECT_EQ(store.GetInt("LevelIndex", 1), 1);
        // The whole text is unusable, so the file is moved and not copied, and opening writes no
        // new one. A single bad value is handled differently: there a copy is kept and the file is
        // rewritten.
        EXPECT_FALSE(Files::Exists(folder.File("prefs.json")));
        EXPECT_EQ(folder.Read(c.aside), c.text) << "kept as the person left it";
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(folder.File(c.aside)), std::string::npos) << log.Lines()[0].text;
    }
    // Read again after all three passes, since a name used twice would have replaced the oldest
    // copy.
    EXPECT_EQ(folder.Read("prefs.json.corrupt"), cases[0].text) << "a later copy never replaces the first";
}

TEST_F(PreferenceStoreTest, ABadValueCostsOnlyItsOwnKey) {
    struct Case {
        const char* name;
        const char* text;
        const char* dropped;  // the JSON path the warning names
        int level;            // LevelIndex read back (1 when dropped)
    };
    // Every text keeps PrefMoney at 1500 and has exactly one fault, so one warning is expected.
    // 30000000000 is above 2147483647, the largest 32-bit int, and is dropped instead of being cut
    // down. When a key appears twice, the one that comes first in the text wins: with floats
    // written first, PrefMoney stays a float and the warning names the entry under ints. The
    // repeated LevelIndex holds a nested object, which has to be skipped as a whole for the rest
    // to be read.
    const Case cases[] = {
        {"a level that is not a number", R"({"ints": {"LevelIndex": "x"}, "floats": {"PrefMoney": 1500.0}})",
         "ints.LevelIndex: expected an integer, got \"x\"", 1},
        {"a level with a fraction", R"({"ints": {"LevelIndex": 2.5}, "floats": {"PrefMoney": 1500.0}})",
         "ints.LevelIndex: expected an integer, got 2.5", 1},
        {"a level past the int range",
         R"({"ints": {"LevelIndex": 30000000000}, "floats": {"PrefMoney": 1500}})",
         "ints.LevelIndex: expected an integer, got 30000000000", 1},
        {"a level of null", R"({"ints": {"LevelIndex": null}, "floats": {"PrefMoney": 1500.0}})",
         "ints.LevelIndex: expected an integer, got null", 1},
        {"a float that is not a number",
         R"({"ints": {"LevelIndex": 3}, "floats": {"Lots": "many", "PrefMoney": 1500.0}})",
         "floats.Lots: expected a number, got \"many\"", 3},
        {"an unknown section",
         R"({"ints": {"LevelIndex": 3}, "strings": {}, "floats": {"PrefMoney": 1500.0}})",
         "strings: expected only \"ints\" and \"floats\"", 3},
        {"a section that is not an object", R"({"ints": [3], "floats": {"PrefMoney": 1500.0}})",
         "ints: expected an object of keys and values, got an array", 1},
        {"a key under both sections, the first wins",
         R"({"floats": {"PrefMoney": 1500.0}, "ints": {"PrefMoney": 7, "LevelIndex": 3}})",
         "ints.PrefMoney: expected \"PrefMoney\" under \"ints\" or \"floats\", not both", 3},
        {"a key written twice, the first wins",
         R"({"ints": {"LevelIndex": 3, "LevelIndex": {"x": [1]}}, "floats": {"PrefMoney": 1500.0}})",
         "ints.LevelIndex: expected each key once", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, because every one expects its copy under the plain name
        // prefs.json.corrupt without a number.
        TempFolder own;
        own.Write("prefs.json", c.text);
        LogCapture log;
        PreferenceStore store(own.Path());
        EXPECT_FLOAT_EQ(store.GetFloat("PrefMoney"), 1500.f) << "the money survives";
        EXPECT_EQ(store.GetInt("LevelIndex", 1), c.level);
        // One line has to carry the file, the dropped path with its reason, and the name of the
        // copy.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& warning = log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(warning.find(own.File("prefs.json") + ": " + c.dropped), std::string::npos) << warning;
        EXPECT_NE(warning.find(own.File("prefs.json.corrupt")), std::string::npos) << warning;
        EXPECT_EQ(own.Read("prefs.json.corrupt"), c.text) << "a copy of the original is kept aside";

        // Opened under the same LogCapture: the count staying at 1 shows that the first store
        // already rewrote the file without the bad entry.
        PreferenceStore restarted(own.Path());
        EXPECT_FLOAT_EQ(restarted.GetFloat("PrefMoney"), 1500.f) << "the file now holds the good keys";
        EXPECT_EQ(restarted.GetInt("LevelIndex", 1), c.level);
        EXPECT_EQ(log.Lines().size(), 1u) << "and reads without a warning";
        EXPECT_EQ(Files::ListFiles(own.Path()),
                  (std::vector<std::string>{"prefs.json", "prefs.json.corrupt"}));
    }
}

TEST_F(PreferenceStoreTest, WholeNumberFloatsAreIntegers) {
    // 3.0 and -2.0 have no fraction and pass as ints, unlike 2.5 in the cases above. The text is
    // laid out differently from what the store writes, so any rewriting would show in the
    // comparison below.
    const char* text =
        R"({"ints": {"LevelIndex": 3.0, "TutorialIndex": -2.0}, "floats": {"PrefMoney": 12.5}})";
    folder.Write("prefs.json", text);
    LogCapture log;
    PreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("LevelIndex", 1), 3);
    EXPECT_EQ(store.GetInt("TutorialIndex"), -2);
    EXPECT_FLOAT_EQ(store.GetFloat("PrefMoney"), 12.5f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Prefs(), text) << "nothing to repair, nothing written";
    EXPECT_FALSE(Files::Exists(folder.File("prefs.json.corrupt")));
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsKeptAndNeverOverwrittenThisRun) {
    const std::string saved = R"({"ints": {"LevelIndex": 6}, "floats": {"PrefMoney": 1500.0}})";
    struct Case {
        const char* name;
        bool folderInPlace;  // a folder named like the file (blocks reading even as root)
        const char* reason;
    };
    // Two ways to be unreadable: the folder fails by itself, while the other case has good content
    // behind a read error made by the hook.
    const Case cases[] = {
        {"a folder in place of the file", true, "it is a folder"},
        {"an input/output error", false, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        const std::string file = own.File("prefs.json");
        if (c.folderInPlace)
            std::filesystem::create_directories(file);
        else
            own.Write("prefs.json", saved);
        // Answers false throughout the folder case, where the real error has to come through.
        Files::SetOperationFailureHook([&c, file](FileOperation operation, const std::string& path) {
            return !c.folderInPlace && operation == FileOperation::Read && path == file;
        });
        LogCapture log;
        PreferenceStore store(own.Path());
        EXPECT_EQ(store.GetInt("LevelIndex", 1), 1) << "the defaults apply";
        // Four changes of different kinds, DeleteAll among them: each would normally save, and
        // none may reach the disk, because the store never learned what the file holds.
        store.SetInt("LevelIndex", 2);
        store.SetFloat("PrefMoney", 0.f);
        store.DeleteAll();
        store.SetInt("LevelIndex", 3);
        EXPECT_EQ(store.GetInt("LevelIndex", 1), 3) << "values set in this run live in memory";
        // Lifted before the later run below, which must be able to read the file again.
        Files::SetOperationFailureHook({});

        if (c.folderInPlace)
            EXPECT_TRUE(std::filesystem::is_directory(file));
        else
            EXPECT_EQ(own.Read("prefs.json"), saved) << "the player's progress is still on disk";
        // ListFiles names only files, so the folder in place of prefs.json gives 0; in the other
        // case the untouched file is the only one.
        EXPECT_EQ(Files::ListFiles(own.Path()).size(), c.folderInPlace ? 0u : 1u) << "no copy, no temporary";
        // One warning from opening the store and one from the first skipped save; the other three
        // skipped saves add nothing.
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[0].text.find(file), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
        EXPECT_NE(log.Lines()[1].text.find("Not saving the preferences: " + file), std::string::npos)
            << "four saves skipped, said once: " << log.Lines()[1].text;
        if (!c.folderInPlace) {
            // 6 is the value in the saved text, not the 3 set in memory above: the block on saving
            // ends with the store that met the error.
            EXPECT_EQ(PreferenceStore(own.Path()).GetInt("LevelIndex", 1), 6) << "a later run reads it";
        }
    }
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeSetAsideIsKeptAndNotOverwritten) {
    struct Case {
        const char* name;
        const char* text;
        bool failMove;  // else the copy aside fails
        int level;
    };
    // The two ways of setting aside fail in turn. Broken text is moved, so the Move operation
    // fails and the default 1 applies. A bad key calls for a copy, so writing the copy fails, yet
    // the good LevelIndex of 4 is still loaded.
    const Case cases[] = {
        {"a broken file that cannot be moved", "{\"ints\":", true, 1},
        {"a bad key whose file cannot be copied", R"({"ints": {"LevelIndex": 4, "TutorialIndex": "x"}})",
         false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        own.Write("prefs.json", c.text);
        Files::SetOperationFailureHook([&c](FileOperation operation, const std::string&) {
            return c.failMove && operation == FileOperation::Move;
        });
        // The copy is written through the atomic steps under its own path, so matching that path
        // fails the copy alone and would let a write to prefs.json through. The file staying
        // unchanged is therefore the store's decision.
        Files::SetFailureHook([&c, &own](AtomicWriteStep, const std::string& path) {
            return !c.failMove && path == own.File("prefs.json.corrupt");
        });
        LogCapture log;
        PreferenceStore store(own.Path());
        EXPECT_EQ(store.GetInt("LevelIndex", 1), c.level);
        // Would overwrite the only copy of the original text if the store still saved after
        // failing to set it aside.
        store.SetInt("LevelIndex", 9);
        Files::SetOperationFailureHook({});
        Files::SetFailureHook({});
        EXPECT_EQ(own.Read("prefs.json"), c.text);
        EXPECT_EQ(Files::ListFiles(own.Path()), std::vector<std::string>{"prefs.json"});
        // The last line is checked, not the count, because the opening may log lines of its own
        // before the skipped save.
        EXPECT_NE(log.Lines().back().text.find("Not saving the preferences"), std::string::npos)
            << log.Lines().back().text;
    }
}

TEST_F(PreferenceStoreTest, HandEditedFilesWithIntegralFloatsAreRead) {
    // 20 without a decimal point is a valid float, and the sections may come in either order.
    folder.Write("prefs.json", R"({"floats": {"PrefMoney": 20}, "ints": {"LevelIndex": 7}})");
    PreferenceStore store(folder.Path());
    EXPECT_FLOAT_EQ(store.GetFloat("PrefMoney"), 20.f);
    EXPECT_EQ(store.GetInt("LevelIndex"), 7);
    EXPECT_TRUE(Files::Exists(folder.File("prefs.json")));
}

TEST_F(PreferenceStoreTest, TheListenerSeesEveryWrite) {
    std::vector<std::string> seen;
    // Turns each write into a short text: "=" for an int, "~" for a float, " deleted" for a
    // removal. std::to_string prints a float with six decimals, hence 0.500000 for 0.5. The key is
    // copied into a string that outlives the call.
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
    // This key was never set, so nothing changes and the listener is not called; the list below
    // ends with the delete of LevelIndex.
    store.DeleteKey("Absent");
    EXPECT_EQ(seen, (std::vector<std::string>{"LevelIndex=2", "PrefMoney~0.500000", "LevelIndex deleted"}));
}

TEST_F(PreferenceStoreTest, CurrentFollowsTheDataFolder) {
    // The folder does not exist yet; it comes into being through the first use of Current().
    DataFolder::SetOverride(folder.Path() + "/data");
    PreferenceStore::Current().SetInt("LevelIndex", 5);
    EXPECT_TRUE(Files::Exists(folder.File("data/prefs.json")));
    DataFolder::SetOverride(folder.Path() + "/other");
    // The default comes back because the other folder has no saved value: after the override
    // changes, Current() must not go on answering from the store of the earlier folder, which
    // holds 5.
    EXPECT_EQ(PreferenceStore::Current().GetInt("LevelIndex", 1), 1);
    // TearDown does not cover the override, so the test puts it back itself.
    DataFolder::SetOverride("");
}

}  // namespace
}  // namespace ks::test
