/*
 * Exercises the lock that lets one holder at a time use a data folder. Each test takes it with
 * Take, keeps the returned object alive while it tries again, and compares the outcomes, since the
 * lock lasts as long as the object that holds it. The cases cover two holders in one process, a
 * holder in a forked child that is killed, and a folder on a read-only mount.
 */
#include "platform/desktop/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "services/TempDir.h"
#include "support/ScratchMount.h"

namespace velmora::services_test {
namespace {

using Outcome = DataFolderLock::Outcome;

TEST(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    const auto folder = dir / "data";
    {
        // The inner scope ends the life of every lock object, so the last Take below finds the
        // folder free.
        DataFolderLock first = DataFolderLock::Take(folder);
        ASSERT_EQ(first.outcome(), Outcome::Held) << first.error();
        DataFolderLock second = DataFolderLock::Take(folder);
        EXPECT_EQ(second.outcome(), Outcome::HeldElsewhere);
        EXPECT_NE(second.error().find("already running"), std::string::npos) << second.error();
        // Moving the lock keeps it held.
        DataFolderLock moved = std::move(first);
        EXPECT_EQ(DataFolderLock::Take(folder).outcome(), Outcome::HeldElsewhere);
    }
    EXPECT_EQ(DataFolderLock::Take(folder).outcome(), Outcome::Held);
}

TEST(DataFolderLockTest, AKilledHolderLeavesNoStaleLock) {
    TempDir dir;
    const auto folder = dir / "data";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child reports its outcome through the pipe and then sleeps in pause, still holding
        // the lock.
        DataFolderLock held = DataFolderLock::Take(folder);
        const char byte = held.outcome() == Outcome::Held ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // This read blocks until the child has tried the lock, so the parent cannot get there first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(byte, 'y');
    EXPECT_EQ(DataFolderLock::Take(folder).outcome(), Outcome::HeldElsewhere);
    ::kill(child, SIGKILL);
    // SIGKILL runs no destructors, so only the system can free the lock; waiting for the child
    // makes sure it has ended before the next Take.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(DataFolderLock::Take(folder).outcome(), Outcome::Held);
}

TEST(DataFolderLockTest, AReadOnlyFolderIsStillLockedOnTheFolderItself) {
    TempDir dir;
    const auto folder = dir / "data";
    testing::ScratchMount mount(folder, 1 << 16);
    if (!mount.Mounted() || !mount.SetReadOnly(true)) GTEST_SKIP() << mount.Why();
    DataFolderLock first = DataFolderLock::Take(folder);
    EXPECT_EQ(first.outcome(), Outcome::Held) << first.error();
    // No lock file can be created here, yet the second Take is still refused.
    EXPECT_FALSE(std::filesystem::exists(folder / DataFolderLock::fileName));
    EXPECT_EQ(DataFolderLock::Take(folder).outcome(), Outcome::HeldElsewhere);
}

}  // namespace
}  // namespace velmora::services_test
