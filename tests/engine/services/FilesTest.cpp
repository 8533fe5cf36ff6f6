// File reads that report every failure, and free names for copies kept aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/services/Files.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

// Checks reading, looking up, naming, atomic writing and clearing of files, each test in a
// temporary folder of its own. Failures that a real disk rarely gives are made through two hooks
// in Files: one is asked before an operation such as Read, the other at each step of WriteAtomic,
// and a hook that returns true makes that point fail. The hooks are global to the process, so the
// fixture takes both away after each test.
class FilesTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ended the test early. A hook left behind would fail the next test's
    // files and would still hold references to objects that are gone.
    void TearDown() override {
        Files::SetOperationFailureHook({});
        Files::SetFailureHook({});
    }
    TempFolder folder;
};

TEST_F(FilesTest, ReadTextReturnsTheWholeFileOrAReasonAndLeavesOutUntouched) {
    // The text is 100003 bytes; the different tail shows that the last piece arrives and in its
    // place.
    std::string big(100000, 'x');  // longer than one read
    big += "end";
    folder.Write("big.json", big);
    folder.Write("empty.json", "");
    std::filesystem::create_directories(folder.File("folder.json"));
    folder.Write("failing.json", "{}");
    // Matches one path only, so the other cases go through the real read.
    Files::SetOperationFailureHook([this](FileOperation operation, const std::string& path) {
        return operation == FileOperation::Read && path == folder.File("failing.json");
    });

    struct Case {
        const char* name;
        const char* file;
        bool ok;
        std::string expected;  // the text, or a part of the reason
    };
    const Case cases[] = {
        {"a long file", "big.json", true, big},
        {"an empty file", "empty.json", true, ""},
        {"a folder named like the file", "folder.json", false, "folder.json: it is a folder"},
        {"a missing file", "missing.json", false, "cannot open " + folder.File("missing.json")},
        {"an input/output error", "failing.json", false, "cannot read " + folder.File("failing.json")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker rather than an empty string: the empty file must replace it with "", while a
        // failed read must leave it standing.
        std::string out = "before";
        std::string error;
        EXPECT_EQ(Files::ReadText(folder.File(c.file), out, &error), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.expected);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(out, "before");
            EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        }
    }
}

TEST_F(FilesTest, AbsentMeansNothingIsThereNotThatLookingFailed) {
    folder.Write("file.json", "{}");
    std::filesystem::create_directories(folder.File("folder.json"));
    std::filesystem::create_symlink(folder.File("nowhere"), folder.File("dangling.json"));
    struct Case {
        const char* name;
        const char* file;
        bool absent;
    };
    // Links are followed here, so a dangling one counts as absent, although UnusedPath treats the
    // same link as a taken name. A path below a plain file cannot exist either, which makes it
    // absent and not an error.
    const Case cases[] = {
        {"a file", "file.json", false},
        {"a folder", "folder.json", false},
        {"nothing", "missing.json", true},
        {"below a file", "file.json/inner.json", true},
        {"a link to nothing", "dangling.json", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::Absent(folder.File(c.file)), c.absent);
    }
}

TEST_F(FilesTest, AFolderThatMayNotBeSearchedHidesNoFileFromAbsent) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    folder.Write("locked/prefs.json", "{}");
    std::filesystem::permissions(folder.File("locked"), std::filesystem::perms::none);
    // The answer is taken while the folder is closed and judged only after the permissions are
    // back, so the folder does not stay unsearchable for what follows.
    const bool absent = Files::Absent(folder.File("locked/prefs.json"));
    std::filesystem::permissions(folder.File("locked"), std::filesystem::perms::owner_all);
    EXPECT_FALSE(absent);
}

TEST_F(FilesTest, UnusedPathNeverNamesSomethingThatExists) {
    const std::string base = folder.File("prefs.json.corrupt");
    // The call only proposes a name and the test then occupies it itself: base is free, then a
    // file takes it and .1 is next, then a folder takes .1 and a link takes .2, which leaves .3.
    EXPECT_EQ(Files::UnusedPath(base), base);
    folder.Write("prefs.json.corrupt", "first");
    EXPECT_EQ(Files::UnusedPath(base), base + ".1");
    std::filesystem::create_directories(base + ".1");
    std::filesystem::create_symlink(folder.File("nowhere"), base + ".2");  // a dangling link is taken too
    EXPECT_EQ(Files::UnusedPath(base), base + ".3");
}

// The folder is synced after the rename, when the new file is already in place: only then does the save
// survive a power cut. A failure to sync is reported, not taken for success.
TEST_F(FilesTest, WriteAtomicSyncsTheFolderAfterTheRename) {
    const std::string target = folder.File("prefs.json");
    folder.Write("prefs.json", "old");
    std::vector<AtomicWriteStep> steps;
    std::string atFolderSync;
    // This hook only watches: returning false lets every step go on. It reads the target at the
    // moment of the folder sync, which tells whether the rename has already happened.
    Files::SetFailureHook([&](AtomicWriteStep step, const std::string& path) {
        steps.push_back(step);
        if (step == AtomicWriteStep::SyncFolder) atFolderSync = folder.Read("prefs.json");
        EXPECT_EQ(path, target);
        return false;
    });
    ASSERT_TRUE(Files::WriteAtomic(target, "new"));
    // Stops the test here if the hook was never called, as back() on an empty vector is undefined.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), AtomicWriteStep::SyncFolder) << "the last step";
    EXPECT_EQ(atFolderSync, "new") << "synced once renamed";

    Files::SetFailureHook(
        [](AtomicWriteStep step, const std::string&) { return step == AtomicWriteStep::SyncFolder; });
    std::string error;
    // The rename comes before the folder sync, so false from WriteAtomic does not promise that the
    // old text is still in place.
    EXPECT_FALSE(Files::WriteAtomic(target, "newer", &error));
    EXPECT_NE(error.find("cannot flush the folder of " + target), std::string::npos) << error;
    EXPECT_EQ(Files::ListFiles(folder.Path()), std::vector<std::string>{"prefs.json"}) << "no temporary left";
}

// Only the exact temporaries of the one file go; every other file stays, however alike its name.
TEST_F(FilesTest, RemoveStaleTemporariesRemovesOnlyThoseOfItsFile) {
    // A temporary is the file's name, ".tmp-" and exactly six letters or digits.
    const std::vector<std::string> stale = {"prefs.json.tmp-a1B2c3", "prefs.json.tmp-XXXXXX",
                                            "prefs.json.tmp-000000"};
    const std::vector<std::string> kept = {
        "prefs.json",                // the file itself
        "prefs.json.tmp-a1B2c",      // five characters
        "prefs.json.tmp-a1B2c3d",    // seven
        "prefs.json.tmp-a1B2-3",     // not a letter or digit
        "prefs.json.corrupt",        // a copy set aside for a person
        "GameData.json.tmp-a1B2c3",  // another file's
        "xprefs.json.tmp-a1B2c3",    // another name ending alike
        "notes.txt",
    };
    for (const std::string& name : stale) folder.Write(name, "{}");
    for (const std::string& name : kept) folder.Write(name, "{}");
    // "folder" and "link00" are six characters each, so both names fit the pattern; only their
    // kind, not a regular file, keeps them from being removed.
    std::filesystem::create_directories(folder.File("prefs.json.tmp-folder"));
    std::filesystem::create_symlink(folder.File("notes.txt"), folder.File("prefs.json.tmp-link00"));

    EXPECT_EQ(Files::RemoveStaleTemporaries(folder.File("prefs.json")), 3);
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("prefs.json.tmp-folder")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("prefs.json.tmp-link00"))) << "a link is not ours";
    std::filesystem::remove(folder.File("prefs.json.tmp-link00"));  // ListFiles would name its target
    // ListFiles answers in sorted order and leaves folders out, so the list is sorted and
    // prefs.json.tmp-folder is not in it.
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files::ListFiles(folder.Path()), expected);
    EXPECT_EQ(Files::RemoveStaleTemporaries(folder.File("missing/prefs.json")), 0)
        << "no folder, nothing to do";
}

}  // namespace
}  // namespace ks::test
