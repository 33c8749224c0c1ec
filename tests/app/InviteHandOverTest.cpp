// An invite link given to the executable: handed to the copy already running on the data folder,
// or read by this copy itself.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/prefs/DataDirLock.h"
#include "support/TestEngine.h"

using testing_support::TempDir;

namespace {

// Result of one run of the executable. The status stays -1 unless the process ended by itself with
// an exit code.
struct HandOverOutcome {
    int status = -1;
    std::string out;
};

// Runs the executable through the shell, waits for it to end and returns its exit code with both
// output streams. The arguments reach the shell as they are, so callers put the link in single
// quotes: its & would otherwise cut the command in two. Each call overwrites out.txt in the logs
// folder.
HandOverOutcome Swingshot(const std::string& args, const TempDir& logs) {
    const std::filesystem::path outFile = logs.path() / "out.txt";
    const std::string command =
        std::string(SWINGSHOT_BINARY_DIR) + "/swingshot " + args + " >" + outFile.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    HandOverOutcome r;
    // system() returns a wait status, not the exit code, and WEXITSTATUS means something only when
    // WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(outFile);
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

const std::string kLink = "swingshot://play?roomid=f00112233445566778899aabb&region=local";

}  // namespace

TEST(InviteHandOver, ASecondCopyLeavesItsLinkForTheRunningOneAndEnds) {
    TempDir dir;
    TempDir logs;
    std::string holder;
    // The test process takes the lock itself and so plays the running copy. The lock must be held
    // until the last check.
    auto running = engine::DataDirLock::TryAcquire(dir.path(), holder);
    ASSERT_NE(running, nullptr);

    const HandOverOutcome r = Swingshot("--headless --frames 1 --data-dir " + dir.path().string() + " '" + kLink + "'", logs);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("handed the invite link"), std::string::npos) << r.out;
    // The link must arrive once and unchanged. This call also empties the inbox, which the last
    // check of the test relies on.
    EXPECT_EQ(running->TakeMessages(), std::vector<std::string>{kLink});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite")) << "the second copy kept off the store";

    // Without a link a second copy is still refused, and leaves nothing in the inbox.
    EXPECT_EQ(Swingshot("--headless --frames 1 --data-dir " + dir.path().string(), logs).status, 3);
    EXPECT_TRUE(running->TakeMessages().empty());
}

TEST(InviteHandOver, ACopyStartedWithALinkReadsItAndRefusesABadOne) {
    TempDir dir;
    TempDir logs;
    const HandOverOutcome good = Swingshot("--headless --frames 30 --data-dir " + dir.path().string() + " '" + kLink + "'", logs);
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_NE(good.out.find("Launcher link"), std::string::npos) << good.out;

    const HandOverOutcome bad = Swingshot(
        "--headless --frames 30 --data-dir " + dir.path().string() + " 'swingshot://play?roomid=a&host=elsewhere'", logs);
    // A refused link does not fail the run: the copy still plays its 30 frames and exits with 0.
    EXPECT_EQ(bad.status, 0) << bad.out;
    EXPECT_NE(bad.out.find("Invite link refused: the link has an unknown part"), std::string::npos) << bad.out;
    EXPECT_EQ(bad.out.find("Launcher link"), std::string::npos) << bad.out;
}

TEST(InviteHandOver, LinksLeftBeforeACopyStartsAreNotActedOn) {
    TempDir dir;
    TempDir logs;
    // Sending succeeds although no copy holds the folder, so the link waits there until the next
    // start, which must drop it.
    ASSERT_TRUE(engine::DataDirLock::SendToRunningCopy(dir.path(), kLink));
    const HandOverOutcome r = Swingshot("--headless --frames 30 --data-dir " + dir.path().string(), logs);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("dropped 1 left for an earlier copy"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Launcher link"), std::string::npos) << r.out;
}
