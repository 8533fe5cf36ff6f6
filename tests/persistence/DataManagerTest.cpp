// The game-data store: first and second start, the announcement at 0.1 s, the save loop, the exact file
// layout, a corrupt file moved aside, failed writes, and the file helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "engine/runtime/Time.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Files.h"
#include "persistence/DataJson.h"
#include "persistence/DataManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Runs a data manager alone in a scene and checks what reaches the listener, the disk, the log and
// the trace. Start adds its listener before it builds the scene, so the announcement cannot be
// missed, and keeps what arrived in seen. Other tests skip the scene and call DataJson directly on
// the same file. Failed reads, moves and writes are forced through hooks in Files, which the tests
// set and then clear again. Saves are counted by their "file" trace lines, whose op tells a write
// from a skipped save.
constexpr const char* kScene = R"([
    {"name": "DataManager", "components": [{"type": "DataManager", "gameData": {"slotsData": []}}]}
])";

// The example grid of two slots: a level-2 weapon, then an empty slot.
constexpr const char* kTwoSlotsText = R"({
    "slotsData": [
        {
            "emptySlot": false,
            "slotIndex": 0,
            "dragableLevel": 2,
            "mergableType": 0
        },
        {
            "emptySlot": true,
            "slotIndex": 1,
            "dragableLevel": 0,
            "mergableType": 0
        }
    ]
})";

// The same grid as kTwoSlotsText, held in memory. Tests compare one with the other, so a change to
// either needs the same change in both; Weapon is the 0 in the text.
GameData TwoSlots() {
    GameData data;
    data.slotsData.push_back({false, 0, 2, MergableType::Weapon});
    data.slotsData.push_back({true, 1, 0, MergableType::Weapon});
    return data;
}

// A file that cannot be opened gives an empty string, so a test that must tell missing from empty
// has to ask the file system.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates the file and writes into it in place. The temporary stream closes at the end of the
// statement, so the text is complete before the next line runs.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

// What a merge manager sees of the announcement.
struct Announcement {
    int count = 0;
    uint64_t frame = 0;
    double time = 0;
    bool dataFounded = false;
    GameData data;
    // Sampled during the announcement, which shows whether the file was there before the save that
    // follows.
    bool fileExisted = false;
};

class DataManagerTest : public test::GameTest {
protected:
    // Starts the scene with a listener that, like the merge manager, creates entries when none were read.
    void Start(int slotsToCreate = 2) {
        ActionManager::OnDataReaded.Add([this, slotsToCreate](GameData& data, bool founded) {
            ++seen.count;
            seen.frame = Time::FrameCount();
            seen.time = Time::GameTimeExact();
            seen.dataFounded = founded;
            // Copied before any entries are added, so seen.data holds just what was read. The
            // reference is to the manager's own record: entries pushed into it below are what the
            // save after the announcement writes.
            seen.data = data;
            seen.fileExisted = std::filesystem::exists(File());
            if (!founded)
                for (int i = 0; i < slotsToCreate; ++i)
                    data.slotsData.push_back({true, i, 0, MergableType::Weapon});
        });
        game.BuildScene(kScene);
    }
    std::string File() const { return game.DataFile("GameData.json"); }
    // Needs the scene that Start builds, since the manager is looked up there on each call.
    DataManager& Manager() { return *game.ActiveScene().FindFirstObjectOfType<DataManager>(); }

    Announcement seen;
};

TEST_F(DataManagerTest, FirstStartWarnsAnnouncesNothingFoundAt0_1sAndThenWritesTheFile) {
    Start();
    // No frame has run yet, so the read and its warning belong to the building of the scene.
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning, "Data Couldnt Found"));
    EXPECT_FALSE(Manager().dataFounded);

    game.engine.RunFrames(6);  // frames 0 (t = 0, the first frame) to 5
    EXPECT_EQ(seen.count, 0) << "not before 0.1 s";
    // Frame 0 is at time 0 and a frame lasts 1/60 s, so this seventh frame is number 6, at 6/60 =
    // 0.1 s.
    game.engine.Frame();
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(seen.frame, 6u);
    EXPECT_NEAR(seen.time, 0.1, 1e-6);
    EXPECT_FALSE(seen.dataFounded);
    EXPECT_FALSE(seen.fileExisted) << "the file is written after the announcement";
    ASSERT_TRUE(std::filesystem::exists(File())) << "and in the same frame";
    GameData written;
    bool found = false;
    written = DataJson::ReadToJson(written, found);
    ASSERT_TRUE(found);
    // The listener's two entries are in the file, which shows that they went into the record that
    // is saved.
    ASSERT_EQ(written.slotsData.size(), 2u);
    for (const SlotData& slot : written.slotsData) EXPECT_TRUE(slot.emptySlot);
    const auto files = game.TraceOf("file");
    ASSERT_EQ(files.size(), 1u);
    // The trace gives the bare file name, not the full path, so it does not depend on where the
    // test's data folder lies.
    EXPECT_NE(files[0].find("\"path\": \"GameData.json\", \"op\": \"write\""), std::string::npos) << files[0];
}

TEST_F(DataManagerTest, SecondStartReadsTheFileAndLogsNothing) {
    WriteFile(File(), kTwoSlotsText);
    Start();
    game.engine.RunFor(0.2);
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(game.log.Lines().empty()) << game.log.Lines().front().text;
    ASSERT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.dataFounded);
    EXPECT_EQ(seen.data, TwoSlots());
    EXPECT_EQ(ActionManager::GameData.Call(), &Manager().gameData)
        << "the hub hands out the manager's record";
}

// A run killed in the middle of a save leaves its temporary beside the file; the next start reads the
// whole file and removes that temporary, and nothing else in the folder.
TEST_F(DataManagerTest, AStartRemovesTheTemporariesAKilledRunLeft) {
    WriteFile(File(), kTwoSlotsText);
    // The two names that must go have six characters after ".tmp-", while "short" has five and
    // must stay. One holds a cut-off text and the other nothing, so the content plays no part.
    WriteFile(File() + ".tmp-q7W2e9", "{\"slotsData\": [{\"emptySl");
    WriteFile(File() + ".tmp-Zz0000", "");
    WriteFile(File() + ".corrupt", "kept for a person");
    WriteFile(File() + ".tmp-short", "not ours");
    Start();
    game.engine.RunFor(0.2);
    EXPECT_TRUE(seen.dataFounded);
    EXPECT_EQ(seen.data, TwoSlots());
    EXPECT_TRUE(game.log.Contains(
        LogLevel::Info, "Removed 2 temporary files of " + File() + " that an interrupted run left"));
    std::vector<std::string> left;
    // Other files may share the folder, so only names that begin with the game data's file name
    // are collected.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(File()).parent_path()))
        if (entry.path().filename().string().rfind("GameData.json", 0) == 0)
            left.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"GameData.json", "GameData.json.corrupt",
                                              "GameData.json.tmp-short"}));
}

TEST_F(DataManagerTest, TheFileHasExactlyTheDocumentedLayout) {
    WriteFile(File(), "{\"slotsData\": []}");
    Start();
    // No frame runs in this test, so the announcement and the timed save stay out of it and each
    // write comes from UpdateData.
    Manager().gameData = TwoSlots();
    ActionManager::UpdateData.Raise();
    // The saved text ends with a newline, which the literal does not have.
    EXPECT_EQ(ReadFile(File()), std::string(kTwoSlotsText) + "\n");

    Manager().gameData.slotsData[1] = {true, 1, 5, MergableType::Outfit};
    ActionManager::UpdateData.Raise();
    EXPECT_NE(ReadFile(File()).find("\"dragableLevel\": 5,\n            \"mergableType\": 1\n"),
              std::string::npos)
        << "an emptied slot keeps its last item's level and kind, as integers";
}

TEST_F(DataManagerTest, SavesAtTheAnnouncementEvery15SecondsAndOnEveryUpdateData) {
    Start();
    game.engine.RunFor(0.2);
    EXPECT_EQ(game.TraceOf("file").size(), 1u);
    ActionManager::UpdateData.Raise();  // a slot changed
    // The record has not changed since the first save. A save skipped as unchanged leaves a trace
    // line too, so the count still rises.
    EXPECT_EQ(game.TraceOf("file").size(), 2u) << "written in the same frame";
    // The first save came at 0.1 s, so the next is due at 15.1 s. Running to 15.0 s must still
    // show two, running on to 15.2 s shows the third, and 30.2 s takes in the one due at 30.1 s.
    game.engine.RunFor(14.8);
    EXPECT_EQ(game.TraceOf("file").size(), 2u);
    game.engine.RunFor(0.2);
    EXPECT_EQ(game.TraceOf("file").size(), 3u) << "15 s after the first save";
    game.engine.RunFor(15.0);
    EXPECT_EQ(game.TraceOf("file").size(), 4u);
}

// A save of the bytes last written is skipped only while the file is the very one written, as written;
// whatever happened to it behind the game's back, it is written again (and then skipped again).
TEST_F(DataManagerTest, ASaveOfTheSameBytesIsSkippedOnlyWhileTheFileIsAsWritten) {
    const std::string text = std::string(kTwoSlotsText) + "\n";
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> meddle;
        const char* op;  // of the second save
    };
    const Case cases[] = {
        {"left alone", [](const std::string&) {}, "unchanged"},
        {"one byte changed in place",
         [](const std::string& file) {
             // Opening for both reading and writing does not truncate, so one byte changes and the
             // length stays the same. A check of the size alone would miss this.
             std::fstream out(file, std::ios::in | std::ios::out);
             out.seekp(10);
             out.put('X');
         },
         "write"},
        {"a longer text in its place", [&](const std::string& file) { WriteFile(file, text + " "); },
         "write"},
        {"emptied", [](const std::string& file) { WriteFile(file, ""); }, "write"},
        {"removed", [](const std::string& file) { std::filesystem::remove(file); }, "write"},
        {"replaced by a copy of the same bytes",
         [&](const std::string& file) {
             // The rename puts a different file with equal bytes under the name, so comparing the
             // content alone would not notice it.
             WriteFile(file + ".copy", text);
             std::filesystem::rename(file + ".copy", file);
         },
         "write"},
        {"its time set back",
         [](const std::string& file) {
             // Here the bytes and the file are the same and only the modification time differs.
             std::filesystem::last_write_time(file,
                                              std::filesystem::last_write_time(file) - std::chrono::hours(1));
         },
         "write"},
        {"made read-only",
         [](const std::string& file) {
             // Changing the permissions touches neither the bytes nor the modification time, yet
             // it must be enough to cause a new write.
             std::filesystem::permissions(file, std::filesystem::perms::owner_read);
         },
         "write"},
        {"linked under another name",
         [](const std::string& file) { std::filesystem::create_hard_link(file, file + ".link"); }, "write"},
    };
    // An empty trace gives an empty string, in which no op is found, so the check fails instead of
    // reading past the end.
    auto lastOp = [&] {
        const auto files = game.TraceOf("file");
        return files.empty() ? std::string() : files.back();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving an empty grid first makes the TwoSlots save below differ from the last bytes
        // written, so each row starts from a real write whatever the row before did.
        DataJson::WriteToJson(GameData{});  // other bytes: always written
        EXPECT_NE(lastOp().find("\"op\": \"write\""), std::string::npos) << lastOp();
        DataJson::WriteToJson(TwoSlots());
        EXPECT_NE(lastOp().find("\"op\": \"write\""), std::string::npos) << lastOp();
        c.meddle(File());
        DataJson::WriteToJson(TwoSlots());
        EXPECT_NE(lastOp().find(std::string("\"op\": \"") + c.op + "\""), std::string::npos) << lastOp();
        EXPECT_EQ(ReadFile(File()), text);
        // By now the file is again as the game wrote it, so a third save of the same bytes must be
        // skipped.
        DataJson::WriteToJson(TwoSlots());
        EXPECT_NE(lastOp().find("\"op\": \"unchanged\""), std::string::npos) << "held again: " << lastOp();
        // Only the last row makes this link. Removing a path that does not exist is no error, so
        // the other rows pass through here as well.
        std::filesystem::remove(File() + ".link");
    }
    EXPECT_TRUE(game.log.Lines().empty()) << game.log.Lines().front().text;
}

TEST_F(DataManagerTest, AnUnparsableFileIsMovedAsideReportedAndTreatedAsMissing) {
    struct Case {
        const char* name;
        const char* text;
        const char* aside;  // each copy is kept beside the earlier ones
    };
    // The rows share one folder and their copies pile up, so the suffixes depend on the order:
    // .corrupt is taken by the first row, .corrupt.1 by the second and .corrupt.2 by the third.
    const Case cases[] = {
        {"truncated", "{\"slotsData\": [{\"emptySlot\": false, \"slotIn", ".corrupt"},
        {"wrong type", "{\"slotsData\": [{\"slotIndex\": \"first\"}]}", ".corrupt.1"},
        {"not JSON", "GameData", ".corrupt.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.log.Clear();
        WriteFile(File(), c.text);
        // Starts as true, so the check below passes only if the read has set it to false.
        bool found = true;
        GameData fallback = TwoSlots();
        const GameData read = DataJson::ReadToJson(fallback, found);
        EXPECT_FALSE(found);
        EXPECT_EQ(read, TwoSlots()) << "the given record comes back unchanged";
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_EQ(ReadFile(File() + c.aside), c.text);
        // The log was cleared for this row, so the two lines are the report of the moved file,
        // then the notice that no data was found.
        ASSERT_EQ(game.log.Lines().size(), 2u);
        const std::string& report = game.log.Lines()[0].text;
        EXPECT_EQ(game.log.Lines()[0].level, LogLevel::Warning);
        EXPECT_NE(report.find(File()), std::string::npos) << report;
        EXPECT_NE(report.find(File() + c.aside), std::string::npos) << report;
        EXPECT_TRUE(game.log.Contains(LogLevel::Warning, "Data Couldnt Found"));
    }
}

TEST_F(DataManagerTest, AFileThatCannotBeReadIsKeptAndNeverOverwrittenThisRun) {
    struct Case {
        const char* name;
        bool folderInPlace;  // a folder named like the file (blocks reading even as root)
        const char* reason;  // part of the warning
    };
    const Case cases[] = {
        {"a folder in place of the file", true, "it is a folder"},
        {"an input/output error", false, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kept file stays kept for the whole run, so each case has a data folder of its own.
        DataFolder::SetOverride(game.dataDir + "/" + c.name);
        // Asked for after the override is set, so it is the path inside this row's folder.
        const std::string file = DataJson::GetFile();
        game.log.Clear();
        game.trace.lines.clear();
        // The count adds up over announcements, so without this reset the second row would see 2.
        seen = {};
        if (c.folderInPlace)
            std::filesystem::create_directories(file);
        else
            WriteFile(file, kTwoSlotsText);
        // Only a read of this one path fails. Writes are left working, so an untouched file shows
        // that the save was held back and not that it failed.
        if (!c.folderInPlace)
            Files::SetOperationFailureHook([file](FileOperation operation, const std::string& path) {
                return operation == FileOperation::Read && path == file;
            });
        // Drops the listener that the row before added; if it stayed, one announcement would be
        // counted twice.
        ActionManager::ClearActionManagerData();
        Start();
        // Three saves fall due in this stretch: one at the announcement at 0.1 s, one for
        // UpdateData at 0.2 s and one from the loop at 15.1 s, before the run ends at 15.2 s.
        game.engine.RunFor(0.2);
        ActionManager::UpdateData.Raise();  // a slot changed
        game.engine.RunFor(15.0);
        Files::SetOperationFailureHook({});

        ASSERT_EQ(seen.count, 1);
        EXPECT_FALSE(seen.dataFounded);
        if (c.folderInPlace)
            EXPECT_TRUE(std::filesystem::is_directory(file));
        else
            EXPECT_EQ(ReadFile(file), kTwoSlotsText) << "the player's grid is still on disk";
        EXPECT_TRUE(game.TraceOf("file").empty()) << "nothing was written";

        const auto& lines = game.log.Lines();
        // The three lines are the reason the file could not be read, the notice that no data was
        // found, and a single warning that saving is off.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].level, LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(file), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
        EXPECT_TRUE(game.log.Contains(LogLevel::Warning, "Data Couldnt Found"));
        EXPECT_EQ(lines[2].level, LogLevel::Warning);
        EXPECT_NE(lines[2].text.find("Not saving the game data: " + file), std::string::npos)
            << "three saves skipped, said once: " << lines[2].text;
    }
    // The override outlives the loop, so the fixture's own folder is put back.
    DataFolder::SetOverride(game.dataDir);
}

TEST_F(DataManagerTest, ACorruptFileThatCannotBeMovedAsideIsKeptAndNotOverwritten) {
    WriteFile(File(), "GameData");
    // Reading still works and only the move fails, so the text is found to be corrupt but has to
    // stay where it is.
    Files::SetOperationFailureHook(
        [](FileOperation operation, const std::string&) { return operation == FileOperation::Move; });
    Start();
    game.engine.RunFor(0.2);
    Files::SetOperationFailureHook({});
    ASSERT_EQ(seen.count, 1);
    EXPECT_EQ(ReadFile(File()), "GameData");
    EXPECT_FALSE(std::filesystem::exists(File() + ".corrupt"));
    // The save at the announcement fell due within the 0.2 s, so an empty trace means that it was
    // held back.
    EXPECT_TRUE(game.TraceOf("file").empty());
}

TEST_F(DataManagerTest, EveryCorruptFileGetsACopyOfItsOwn) {
    const char* texts[] = {"first", "second", "third"};
    for (const char* text : texts) {
        WriteFile(File(), text);
        bool found = true;
        // The read moves the file away, so the next turn of the loop writes a new one under the
        // same name.
        DataJson::ReadToJson(GameData{}, found);
        EXPECT_FALSE(found);
    }
    EXPECT_EQ(ReadFile(File() + ".corrupt"), "first");
    EXPECT_EQ(ReadFile(File() + ".corrupt.1"), "second");
    EXPECT_EQ(ReadFile(File() + ".corrupt.2"), "third");
    // Each failed read logs the report and then the notice that no data was found, so the last
    // report is the second line from the end.
    EXPECT_NE(game.log.Lines()[game.log.Lines().size() - 2].text.find("GameData.json.corrupt.2"),
              std::string::npos)
        << "the warning names the copy";
}

TEST_F(DataManagerTest, WholeNumberFloatsInTheFileAreReadAsIntegers) {
    WriteFile(
        File(),
        R"({"slotsData": [{"emptySlot": false, "slotIndex": 1.0, "dragableLevel": 3.0, "mergableType": 1.0}]})");
    Start();
    game.engine.RunFor(0.2);
    // An empty log shows that 1.0 and 3.0 were not taken for a wrong type, unlike the text "first"
    // in the corrupt file test.
    EXPECT_TRUE(game.log.Lines().empty()) << game.log.Lines().front().text;
    ASSERT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.dataFounded);
    ASSERT_EQ(seen.data.slotsData.size(), 1u);
    EXPECT_EQ(seen.data.slotsData[0], (SlotData{false, 1, 3, MergableType::Outfit}));
}

TEST_F(DataManagerTest, AFailedWriteKeepsTheOldFileAndIsLogged) {
    WriteFile(File(), kTwoSlotsText);
    Files::SetFailureHook(
        [](AtomicWriteStep step, const std::string&) { return step == AtomicWriteStep::Write; });
    DataJson::WriteToJson(GameData{});
    Files::SetFailureHook({});
    // The old text was written without a final newline, which a save would have added, so an exact
    // match shows that the file was left alone.
    EXPECT_EQ(ReadFile(File()), kTwoSlotsText);
    ASSERT_EQ(game.log.Lines().size(), 1u);
    EXPECT_EQ(game.log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(game.log.Lines()[0].text.find(File()), std::string::npos);
    EXPECT_TRUE(game.TraceOf("file").empty()) << "only writes that happened are traced";
}

TEST_F(DataManagerTest, FilePathAndClear) {
    EXPECT_EQ(DataJson::GetFile(), File());
    // With no file there yet, clearing logs an error and the test goes on.
    DataJson::ClearJson();
    EXPECT_TRUE(game.log.Contains(LogLevel::Error, "File Not Found!"));
    DataJson::WriteToJson(TwoSlots());
    ASSERT_TRUE(std::filesystem::exists(File()));
    DataJson::ClearJson();
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The count is still 1, so the second clear found its file and added no error.
    EXPECT_EQ(game.log.Count(LogLevel::Error, "File Not Found!"), 1);
}

TEST_F(DataManagerTest, MergableKindsRoundTripAsIntegers) {
    GameData data;
    data.slotsData.push_back({false, 3, 6, MergableType::Outfit});
    DataJson::WriteToJson(data);
    EXPECT_NE(ReadFile(File()).find("\"mergableType\": 1"), std::string::npos);
    bool found = false;
    // The fallback passed in is empty, so a record equal to data can only have come from the file.
    EXPECT_EQ(DataJson::ReadToJson(GameData{}, found), data);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ks
