#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

/// Watches one file descriptor from a thread of its own and calls `onReadable` there once it has
/// something to read (or hung up): a loop asleep on another queue (the window's events) can be
/// woken by a network message that way. One call back per Watch; Stop ends the watch.
class ReadableWatch {
public:
    /// `onReadable` runs on the watch thread and must be safe to call from there.
    explicit ReadableWatch(std::function<void()> onReadable);
    ~ReadableWatch();
    ReadableWatch(const ReadableWatch&) = delete;
    ReadableWatch& operator=(const ReadableWatch&) = delete;

    /// Starts watching `fd` (a negative one watches nothing).
    void Watch(int fd);
    /// Ends the watch: once it returns the thread no longer looks at the descriptor (which may
    /// then be closed) and calls back no more until the next Watch.
    void Stop();

private:
    void Run();

    std::function<void()> onReadable_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int fd_ = -1;
    bool fired_ = false;
    bool busy_ = false;
    bool quit_ = false;
    // Written to break the thread out of its poll.
    int interrupt_ = -1;
    std::thread thread_;
};

}  // namespace engine
