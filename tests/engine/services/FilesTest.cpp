// File reads that report every failure, and free names for copies kept aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/services/Files.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override { Files::SetOperationFailureHook({}); }
    TempFolder folder;
};

TEST_F(FilesTest, ReadTextReturnsTheWholeFileOrAReasonAndLeavesOutUntouched) {
    std::string big(100000, 'x');  // longer than one read
    big += "end";
    folder.Write("big.json", big);
    folder.Write("empty.json", "");
    std::filesystem::create_directories(folder.File("folder.json"));
    folder.Write("failing.json", "{}");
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
    const bool absent = Files::Absent(folder.File("locked/prefs.json"));
    std::filesystem::permissions(folder.File("locked"), std::filesystem::perms::owner_all);
    EXPECT_FALSE(absent);
}

TEST_F(FilesTest, UnusedPathNeverNamesSomethingThatExists) {
    const std::string base = folder.File("prefs.json.corrupt");
    EXPECT_EQ(Files::UnusedPath(base), base);
    folder.Write("prefs.json.corrupt", "first");
    EXPECT_EQ(Files::UnusedPath(base), base + ".1");
    std::filesystem::create_directories(base + ".1");
    std::filesystem::create_symlink(folder.File("nowhere"), base + ".2");  // a dangling link is taken too
    EXPECT_EQ(Files::UnusedPath(base), base + ".3");
}

}  // namespace
}  // namespace ks::test
