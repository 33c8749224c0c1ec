// A store that cannot take a write right now (locked, read-only, full, deleted) is kept as it is,
// the change waits in memory and the player is told; only real damage sets a store aside.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "support/StoreLock.h"
#include "support/TestEngine.h"

using namespace engine;
using testing_support::StoreLock;
using testing_support::TempDir;

namespace {

bool AnySetAside(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

/// Runs `body` in a child process and returns its exit code (tests that change the process's
/// limits or user keep those changes out of the test runner).
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = body();
        } catch (const std::exception& e) {
            fprintf(stderr, "child: %s\n", e.what());
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct StoreFixture : ::testing::Test {
    TempDir dir;
    std::filesystem::path file = dir.path() / "prefs.sqlite";
    void SeedStore() {
        auto p = Preferences::Open(file);
        p->SetInt("coins", 40);
        p->SetString("nickname", "Ada");
    }
};

}  // namespace

TEST_F(StoreFixture, StoreLockedAtStartIsKeptAndWritesWaitUntilItIsFree) {
    SeedStore();
    auto lock = std::make_unique<StoreLock>(file, StoreLock::Mode::Exclusive);
    LogCapture log;
    auto p = Preferences::Open(file);
    EXPECT_FALSE(AnySetAside(dir.path())) << "a locked store is not damaged";
    EXPECT_NE(p->problem().find("progress cannot be saved"), std::string::npos) << p->problem();
    EXPECT_NE(p->problem().find("in use"), std::string::npos) << p->problem();

    EXPECT_NO_THROW(p->AddInt("coins", 5));
    EXPECT_NO_THROW(p->SetFloat("winRate", 0.5f));
    EXPECT_EQ(p->pendingChanges(), 2u);
    EXPECT_FLOAT_EQ(p->GetFloat("winRate"), 0.5f) << "the game sees its own change while it waits";

    lock.reset();
    p->SetInt("gems", 2);  // the next write takes the waiting ones with it
    EXPECT_EQ(p->pendingChanges(), 0u);
    EXPECT_EQ(p->problem(), "");
    EXPECT_EQ(p->GetInt("coins"), 45) << "the increment applied to the stored 40, read once the lock was gone";
    EXPECT_EQ(p->GetString("nickname"), "Ada");
    p.reset();
    auto again = Preferences::Open(file);
    EXPECT_EQ(again->GetInt("coins"), 45);
    EXPECT_FLOAT_EQ(again->GetFloat("winRate"), 0.5f);
    EXPECT_EQ(again->GetInt("gems"), 2);
}

TEST_F(StoreFixture, StoreLockedMidRunRetriesOnItsOwnAndReportsMeanwhile) {
    SeedStore();
    auto p = Preferences::Open(file);
    int changes = 0;
    p->problemChanged.Subscribe([&] { ++changes; });
    StoreLock lock(file);
    p->AddInt("coins", 1);
    EXPECT_EQ(p->GetInt("coins"), 41);
    EXPECT_NE(p->problem().find("in use"), std::string::npos);
    lock.Release();
    // The engine calls this every frame while changes wait; it tries about once a second.
    for (int i = 0; i < 40 && p->pendingChanges() > 0; ++i) {
        p->RetryPending();
        usleep(50'000);
    }
    EXPECT_EQ(p->pendingChanges(), 0u);
    EXPECT_EQ(p->problem(), "");
    EXPECT_EQ(changes, 2) << "once when it broke, once when it healed";
}

TEST_F(StoreFixture, ExitWaitsForALockThatEndsButNotForADeletedStore) {
    SeedStore();
    auto p = Preferences::Open(file);
    auto lock = std::make_unique<StoreLock>(file);
    p->AddInt("coins", 1);
    ASSERT_EQ(p->pendingChanges(), 1u);
    std::thread releaser([&] {
        usleep(400'000);
        lock->Release();
    });
    EXPECT_TRUE(p->FlushBeforeExit(5));
    releaser.join();
    EXPECT_EQ(Preferences::Open(file)->GetInt("coins"), 41);
    // Nothing to wait for when the disk refuses: the exit is not held up.
    std::filesystem::remove(file);
    p->AddInt("coins", 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(p->FlushBeforeExit(5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(StoreFixture, WaitingChangeIsReplayedAgainstWhatTheStoreHolds) {
    SeedStore();
    auto p = Preferences::Open(file);
    {
        StoreLock lock(file);
        // A rule such as "give a default name when none is stored" must not overwrite a name that
        // turned out to be there all along.
        p->Apply([](Preferences::Transaction& t) {
            if (!t.HasKey("nickname2")) t.SetString("nickname2", "generated");
            t.AddInt("coins", 3);
        });
    }
    {
        auto other = Preferences::Open(file);  // a second writer adds while ours waits
        other->AddInt("coins", 100);
        other->SetString("nickname2", "chosen");
    }
    p->SetInt("flush", 1);
    EXPECT_EQ(p->GetString("nickname2"), "chosen");
    EXPECT_EQ(p->GetInt("coins"), 143);
}

TEST_F(StoreFixture, ReadOnlyStoreIsKeptAndReported) {
    SeedStore();
    // As root every file is writable; a store the player may not write needs another user.
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no unprivileged user to test with";
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::filesystem::permissions(e.path(), std::filesystem::perms(0444));
    }
    const int code = InChild([&] {
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) return 10;
        auto p = Preferences::Open(file);
        if (p->problem().find("read-only") == std::string::npos) return 11;
        if (p->GetInt("coins") != 40) return 12;  // what could be read is used
        p->AddInt("coins", 2);                     // kept in memory, no exception
        if (p->GetInt("coins") != 42) return 13;
        if (p->pendingChanges() != 1) return 14;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(AnySetAside(dir.path()));
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0700));
}

TEST_F(StoreFixture, FullDiskKeepsTheStoreAndTheChange) {
    SeedStore();
    const int code = InChild([&] {
        auto p = Preferences::Open(file);
        signal(SIGXFSZ, SIG_IGN);
        // A file-size limit just above what is there makes the next big write fail as a full disk would.
        rlimit limit{static_cast<rlim_t>(std::filesystem::file_size(file) + 4096), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        p->SetString("big", std::string(1 << 20, 'x'));
        if (p->problem().find("progress cannot be saved: the disk") == std::string::npos) {
            fprintf(stderr, "problem: %s\n", p->problem().c_str());
            return 11;
        }
        if (p->GetString("big").size() != (1u << 20)) return 12;
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        p->SetInt("after", 1);
        if (!p->problem().empty() || p->pendingChanges() != 0) return 13;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(AnySetAside(dir.path()));
    auto p = Preferences::Open(file);
    EXPECT_EQ(p->GetString("big").size(), 1u << 20) << "the waiting change reached the disk once there was room";
    EXPECT_EQ(p->GetInt("coins"), 40);
}

TEST_F(StoreFixture, DeletedDataFolderIsReported) {
    auto p = Preferences::Open(file);
    p->SetInt("coins", 1);
    std::filesystem::remove_all(dir.path());
    p->AddInt("coins", 1);
    EXPECT_NE(p->problem().find("deleted"), std::string::npos) << p->problem();
    EXPECT_EQ(p->GetInt("coins"), 2);
    EXPECT_EQ(p->pendingChanges(), 1u);
}

TEST(StoreDamage, OnlyARealDamageSetsTheStoreAside) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"not a database", std::string(4096, 'x')},
        {"another table shape", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = dir.path() / "prefs.sqlite";
        if (c.content.empty()) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "CREATE TABLE prefs(a, b);", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else {
            std::ofstream(file, std::ios::binary) << c.content;
        }
        LogCapture log;
        auto p = Preferences::Open(file);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.sqlite.corrupt-1")) << c.name;
        EXPECT_EQ(p->problem(), "") << c.name;
        p->SetInt("k", 1);
        EXPECT_EQ(p->GetInt("k"), 1) << c.name;
    }
}

TEST(StoreTransaction, ChangeIsAllOrNothing) {
    auto p = Preferences::OpenInMemory();
    p->SetInt("gamesPlayed", 4);
    EXPECT_THROW(p->Apply([](Preferences::Transaction& t) {
        t.AddInt("gamesPlayed", 1);
        t.SetInt("wins", 9);
        throw std::runtime_error("halfway");
    }),
                 std::runtime_error);
    EXPECT_EQ(p->GetInt("gamesPlayed"), 4);
    EXPECT_FALSE(p->HasKey("wins"));
    EXPECT_THROW(p->AddInt("gamesPlayed", INT32_MAX), std::overflow_error);
    EXPECT_EQ(p->GetInt("gamesPlayed"), 4);
    EXPECT_EQ(p->AddInt("numTrophies", 2, 1), 3) << "an absent key starts from its default";
}

TEST(StoreTransaction, TwoWritersLoseNoIncrement) {
    TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    Preferences::Open(file)->SetInt("coins", 0);
    constexpr int kEach = 300;
    std::vector<pid_t> writers;
    for (int w = 0; w < 2; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            auto p = Preferences::Open(file);
            for (int i = 0; i < kEach; ++i) p->AddInt("coins", 1);
            // Waiting changes would be lost with the process: wait until they are in.
            for (int i = 0; i < 100 && p->pendingChanges() > 0; ++i) {
                usleep(20'000);
                p->SetInt("writer", w);
            }
            _exit(p->pendingChanges() == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Preferences::Open(file)->GetInt("coins"), 2 * kEach);
}
