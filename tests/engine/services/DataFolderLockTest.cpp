// One game per data folder: a second lock on a held folder is refused, a released or killed holder frees
// it, and a folder where no lock can be made does not stop the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/services/DataFolderLock.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace ks::test {
namespace {

using Result = DataFolderLock::Result;

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempFolder folder;
    DataFolderLock first;
    std::string error;
    ASSERT_EQ(first.Acquire(folder.Path(), error), Result::Held) << error;
    EXPECT_TRUE(std::filesystem::exists(folder.File("kerbside.lock")));

    DataFolderLock second;
    EXPECT_EQ(second.Acquire(folder.Path(), error), Result::InUse);
    EXPECT_FALSE(second.Held());
    EXPECT_NE(error.find("the data folder " + folder.Path() + " is in use"), std::string::npos) << error;

    first.Release();
    EXPECT_EQ(second.Acquire(folder.Path(), error), Result::Held) << error;
    TempFolder other;
    DataFolderLock elsewhere;
    EXPECT_EQ(elsewhere.Acquire(other.Path(), error), Result::Held) << "another folder is another lock";
}

// The lock belongs to the process: a holder killed with SIGKILL leaves the file, not the lock.
TEST(DataFolderLockTest, AKilledHolderLeavesNoLockBehind) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock held;
        std::string error;
        const char ok = held.Acquire(folder.Path(), error) == Result::Held ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    DataFolderLock mine;
    std::string error;
    EXPECT_EQ(mine.Acquire(folder.Path(), error), Result::InUse) << "held by the other process";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(mine.Acquire(folder.Path(), error), Result::Held) << error;
}

TEST(DataFolderLockTest, AFolderWithoutRoomForALockIsUnavailableNotInUse) {
    TempFolder folder;
    folder.Write("file", "x");
    DataFolderLock lock;
    std::string error;
    EXPECT_EQ(lock.Acquire(folder.File("file/below"), error), Result::Unavailable);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(error.find("not locked against a second instance"), std::string::npos) << error;
}

}  // namespace
}  // namespace ks::test
