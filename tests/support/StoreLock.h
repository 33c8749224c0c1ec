#pragma once
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace testing_support {

/// Another process holding a lock on a preferences store until Release() or destruction.
/// `Write` holds the write lock (a second copy in the middle of a long write): others can read but
/// not write. `Exclusive` keeps everyone out, readers too (a tool that opened the store in
/// exclusive mode); it can only be taken while nobody else has the store open.
class StoreLock {
public:
    enum class Mode { Write, Exclusive };
    explicit StoreLock(const std::filesystem::path& file, Mode mode = Mode::Write) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            const char* sql = mode == Mode::Exclusive
                                  ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS held(x);"
                                  : "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS held(x);";
            const bool held = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            const char state = held ? 'y' : 'n';
            if (write(ready[1], &state, 1) != 1) _exit(3);
            char go = 0;
            if (read(release[0], &go, 1) < 0) _exit(4);
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(held ? 0 : 1);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char state = 0;
        if (read(ready[0], &state, 1) != 1 || state != 'y') throw std::runtime_error("could not lock the store");
        close(ready[0]);
    }
    ~StoreLock() { Release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    void Release() {
        if (pid_ <= 0) return;
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int release_ = -1;
};

}  // namespace testing_support
