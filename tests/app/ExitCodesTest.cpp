// The executable's exit status and message for values it cannot use, and for a second copy.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "engine/prefs/DataDirLock.h"
#include "support/TestEngine.h"

using testing_support::TempDir;

namespace {

// What one run left behind: its exit status, or -1 when there was no normal exit, and its whole
// error output.
struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the executable through the shell and waits for it. The arguments go in unquoted, as words
// parted by spaces. Normal output is discarded, and errFile is overwritten by each run, so one
// file can serve several runs in turn.
Outcome Swingshot(const std::string& args, const std::filesystem::path& errFile) {
    const std::string command = std::string(SWINGSHOT_BINARY_DIR) + "/swingshot " + args + " >/dev/null 2>" + errFile.string();
    const int raw = std::system(command.c_str());
    Outcome r;
    // std::system returns a wait status, not the exit code, which has to be unpacked first.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

}  // namespace

TEST(ExitCodes, ValuesThatCannotBeUsedExitWithTwoAndSayWhy) {
    TempDir dir;
    // An ordinary file: no folder can be created beneath it, whatever rights the test runs with.
    const auto blocker = dir.path() / "file";
    std::ofstream(blocker) << "x";
    // Each case gives the arguments and a piece of the message that must name the cause.
    const struct {
        const char* name;
        std::string args;
        const char* says;
    } cases[] = {
        {"data dir under a file", "--headless --frames 1 --data-dir " + (blocker / "sub").string(), "--data-dir"},
        {"data dir on a read-only file system", "--headless --frames 1 --data-dir /proc/swingshot", "--data-dir"},
        {"screenshot into a missing folder", "--frames 1 --screenshot " + (dir.path() / "no/such/shot.png").string(),
         "does not exist"},
        {"screenshot onto a folder", "--frames 1 --screenshot " + dir.path().string(), "is a folder"},
        {"match with a frame count", "--headless --match --frames 60", "no --frames or --scene"},
        {"match with a scene", "--headless --match --scene GameScene", "no --frames or --scene"},
    };
    for (const auto& c : cases) {
        // A folder of its own where the case names none: the default one may be in use.
        const std::string args =
            c.args.find("--data-dir") == std::string::npos ? c.args + " --data-dir " + (dir.path() / "data").string() : c.args;
        const Outcome r = Swingshot(args, dir.path() / "err.txt");
        // Status 2 stands for an unusable value, apart from the 3 of a data folder already in use.
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no")) << "no folder is made for a screenshot";
}

// The test takes the lock itself and so plays the first copy; each launched executable is the
// second.
TEST(ExitCodes, SecondCopyOnOneDataFolderSaysSoAndLeavesTheStoreAlone) {
    TempDir dir;
    // Error output goes to another folder, so the test adds no file of its own to the data folder.
    TempDir logs;
    std::string holder;
    auto lock = engine::DataDirLock::TryAcquire(dir.path(), holder);
    ASSERT_NE(lock, nullptr);
    for (const char* mode : {"--headless --frames 1", "--headless --match"}) {
        const Outcome r = Swingshot(std::string(mode) + " --data-dir " + dir.path().string(), logs.path() / "err.txt");
        EXPECT_EQ(r.status, 3) << mode << ": " << r.err;
        EXPECT_NE(r.err.find("already running on the data folder " + dir.path().string()), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.sqlite")) << "the second copy did not touch the store";
    // With the lock released the same folder is accepted, which shows that the lock alone caused
    // the refusals.
    lock.reset();
    EXPECT_EQ(Swingshot("--headless --frames 1 --data-dir " + dir.path().string(), logs.path() / "err.txt").status, 0);
}
