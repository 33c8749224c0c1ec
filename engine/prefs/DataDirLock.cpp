#include "engine/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path LockFile(const std::filesystem::path& dir) { return dir / "running.lock"; }
std::filesystem::path Inbox(const std::filesystem::path& dir) { return dir / "inbox"; }
}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::TryAcquire(const std::filesystem::path& dir, std::string& holder) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = LockFile(dir);
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder this process may only read: lock what is there; if nothing is, no copy can save
    // in it anyway, and the store reports that.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ENOENT)) {
        return std::unique_ptr<DataDirLock>(new DataDirLock(dir, -1));
    }
    if (fd < 0) throw std::runtime_error("cannot create " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) throw std::runtime_error("cannot lock " + file.string() + ": " + std::strerror(err));
        std::ifstream in(file);
        std::string pid;
        in >> pid;
        holder = pid.empty() ? "another process" : "process " + pid;
        return nullptr;
    }
    // The pid is only for the message a second copy prints; the lock itself is what counts.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // A lock without the note still keeps other copies out, so a failed note is not an error.
    [[maybe_unused]] const bool noted =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    return std::unique_ptr<DataDirLock>(new DataDirLock(dir, fd));
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataDirLock::SendToRunningCopy(const std::filesystem::path& dir, std::string_view message) {
    static std::atomic<int> counter{0};
    std::error_code ec;
    const std::filesystem::path inbox = Inbox(dir);
    std::filesystem::create_directories(inbox, ec);
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::string name = std::to_string(stamp) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const std::filesystem::path part = inbox / (name + ".part");
    {
        std::ofstream out(part, std::ios::binary);
        out << message;
        if (!out.flush()) return false;
    }
    // The rename makes the message appear whole or not at all.
    std::filesystem::rename(part, inbox / (name + ".msg"), ec);
    return !ec;
}

std::vector<std::string> DataDirLock::TakeMessages() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(Inbox(dir_), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".msg") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        out.push_back(text.str());
        std::filesystem::remove(f, ec);
    }
    return out;
}

}  // namespace engine
