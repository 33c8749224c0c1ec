/*
 * Runs a thread that sleeps in poll on the watched descriptor and on an eventfd used to interrupt
 * it. The mutex guards the watch state, while busy_ marks the stretch where the thread uses the
 * descriptor without holding the lock. Stop relies on that flag to know when the descriptor is no
 * longer in use.
 */
#include "engine/loop/ReadableWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

ReadableWatch::ReadableWatch(std::function<void()> onReadable) : onReadable_(std::move(onReadable)) {
    interrupt_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (interrupt_ < 0) throw std::runtime_error(std::string("readable watch: eventfd failed: ") + std::strerror(errno));
    thread_ = std::thread([this] { Run(); });
}

ReadableWatch::~ReadableWatch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        fd_ = -1;
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(interrupt_, &one, sizeof one);
    changed_.notify_all();
    thread_.join();
    close(interrupt_);
}

void ReadableWatch::Watch(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    fd_ = fd;
    // Re-arms the watch: after one callback the thread stays asleep until this is cleared, even
    // for the same descriptor.
    fired_ = false;
    changed_.notify_all();
}

void ReadableWatch::Stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    fd_ = -1;
    if (!busy_) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(interrupt_, &one, sizeof one);
    // Waiting releases the mutex, which the thread needs to clear busy_.
    changed_.wait(lock, [this] { return !busy_; });
}

void ReadableWatch::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || (fd_ >= 0 && !fired_); });
        if (quit_) return;
        const int fd = fd_;
        busy_ = true;
        lock.unlock();
        pollfd fds[2] = {{fd, POLLIN, 0}, {interrupt_, POLLIN, 0}};
        const int ready = poll(fds, 2, -1);
        // Readable, hung up or gone bad: each is news for whoever sleeps, and each is said once.
        const bool news = ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
        // Drained so that the next poll can block. A count written after poll had already returned
        // only costs one extra turn of the loop.
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(interrupt_, &count, sizeof count);
        }
        lock.lock();
        // Stop sets fd_ to -1, so a result that arrives after it is dropped here. The callback
        // runs with mutex_ held and must not call Watch or Stop, which lock it too.
        if (news && fd_ == fd) {
            fired_ = true;
            onReadable_();
        }
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace engine
