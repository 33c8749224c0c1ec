#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/loop/ReadableWatch.h"

using engine::ReadableWatch;

namespace {

// A pipe whose read end is watched; what is written makes it readable.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe() {
        close(fds[0]);
        close(fds[1]);
    }
    int readEnd() const { return fds[0]; }
    void Write() const { EXPECT_EQ(write(fds[1], "x", 1), 1); }
};

// Counts the calls back and lets the test wait for the n-th; the bound only turns a watch that
// never calls into a failure instead of a hang.
struct Calls {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    void Add() {
        std::lock_guard<std::mutex> lock(mutex);
        ++count;
        arrived.notify_all();
    }
    bool WaitFor(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return count >= n; });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }
};

}  // namespace

// A watch calls back once when its descriptor has something to read, whether that came before or
// after the watch began, and not again while the data lies unread; each new watch calls back again.
TEST(ReadableWatch, CallsBackOnceAWatchedDescriptorHasSomethingToRead) {
    Calls calls;
    ReadableWatch watch([&calls] { calls.Add(); });
    Pipe first, second;

    watch.Watch(first.readEnd());
    first.Write();
    ASSERT_TRUE(calls.WaitFor(1)) << "written while watched";

    watch.Stop();
    watch.Watch(second.readEnd());
    second.Write();
    ASSERT_TRUE(calls.WaitFor(2)) << "a new watch on an already readable pipe";
    watch.Stop();
    EXPECT_EQ(calls.Count(), 2) << "the first pipe, still unread, was told once only";

    second.Write();
    watch.Watch(first.readEnd());
    ASSERT_TRUE(calls.WaitFor(3)) << "readable before the watch began";
    watch.Stop();
}

TEST(ReadableWatch, AClosedDescriptorIsToldOnceAndAnUnwatchedOneNever) {
    Calls calls;
    {
        ReadableWatch watch([&calls] { calls.Add(); });
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        watch.Watch(fds[0]);
        close(fds[1]);  // the other end hung up: news for whoever sleeps
        ASSERT_TRUE(calls.WaitFor(1));
        watch.Stop();
        close(fds[0]);
        watch.Watch(-1);
    }
    EXPECT_EQ(calls.Count(), 1) << "destroyed while watching nothing";
}
