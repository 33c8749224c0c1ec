#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Keeps a second copy of the game off a data directory that one copy is using: the running copy
/// holds an advisory lock on "<dir>/running.lock", which the system releases however the process
/// ends (a crash or kill -9 leaves no stale lock). A copy that finds the lock held can leave a
/// short message for the running one (an invite link it was started with, say) in "<dir>/inbox";
/// the running copy collects them with TakeMessages().
class DataDirLock {
public:
    /// The lock on `dir` (created if needed), or null when another process holds it; `holder` then
    /// names that process ("process 1234"). In a folder this process may not write and that holds
    /// no lock file, the lock holds nothing (no copy can save there; the store says so). Throws
    /// std::runtime_error for other failures to make the lock file.
    static std::unique_ptr<DataDirLock> TryAcquire(const std::filesystem::path& dir, std::string& holder);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    /// Leaves `message` for the copy running on `dir`; false when it cannot be written.
    static bool SendToRunningCopy(const std::filesystem::path& dir, std::string_view message);
    /// Messages other copies left since the last call, oldest first; each is returned once.
    std::vector<std::string> TakeMessages();

    const std::filesystem::path& dir() const { return dir_; }

private:
    DataDirLock(std::filesystem::path dir, int fd) : dir_(std::move(dir)), fd_(fd) {}
    std::filesystem::path dir_;
    int fd_;
};

}  // namespace engine
