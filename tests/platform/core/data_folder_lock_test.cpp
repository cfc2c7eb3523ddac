/*
 * Checks that a data folder has one lock holder at a time, inside one process and between two.
 * Acquire reports the outcome as a Result and hands the lock over through the unique_ptr;
 * destroying that object frees the folder. The second test holds the lock itself and runs the real
 * game as a child process on the same folder.
 */
#include "platform/core/data_folder_lock.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/test_env.h"

namespace {

using platform::DataFolderLock;
using Result = DataFolderLock::Result;

class DataFolderLockTest : public testsupport::QuietTest {};

TEST_F(DataFolderLockTest, OneHolderAtATimeAndFreeAgainWhenReleased) {
  std::unique_ptr<DataFolderLock> first, second;
  ASSERT_EQ(DataFolderLock::Acquire(dataDir->Path(), first), Result::Held);
  // Both attempts come from this process, so the lock also keeps out a second holder in the same
  // program, and the pointer passed in stays empty.
  EXPECT_EQ(DataFolderLock::Acquire(dataDir->Path(), second), Result::HeldElsewhere);
  EXPECT_FALSE(second);
  EXPECT_TRUE(log->Contains("is in use by another running game"));
  first.reset();
  EXPECT_EQ(DataFolderLock::Acquire(dataDir->Path(), second), Result::Held);
  // A folder that can't be locked at all is told apart from one that is taken.
  EXPECT_EQ(DataFolderLock::Acquire(dataDir->File("no-such-folder"), first), Result::Unavailable);
}

// The game started on a folder another process holds says so and stops before touching the store.
TEST_F(DataFolderLockTest, ASecondGameOnTheFolderExitsWithAClearMessage) {
  const char* game = std::getenv("MC_GAME_BINARY");
  if (!game) GTEST_SKIP() << "MC_GAME_BINARY not set (run through ctest)";
  std::unique_ptr<DataFolderLock> running;
  ASSERT_EQ(DataFolderLock::Acquire(dataDir->Path(), running), Result::Held);
  // popen reads standard output only; "2>&1" adds standard error, so the message is found
  // whichever stream carries it.
  const std::string command = std::string(game) + " --headless --after 1 --data-dir " + dataDir->Path() +
                              " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  // The exit code means something only after a normal exit; a crash by signal fails here instead
  // of passing as a non-zero code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(output.find("already running with the data folder " + dataDir->Path()), std::string::npos)
      << output;
  EXPECT_FALSE(std::ifstream(dataDir->File("prefs.db")).good());
}

}  // namespace
