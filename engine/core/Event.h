#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Id of one subscription, for Unsubscribe. 0 is never a valid id.
using SubscriptionId = uint64_t;

/// A list of subscribed handlers (the game's `On…` events). Handlers run in subscription order;
/// handlers added or removed while the event is being raised take effect from the next raise,
/// except that a removed handler is never called after its removal.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) {
        const SubscriptionId id = ++lastId_;
        handlers_.push_back({id, std::move(handler), true});
        return id;
    }

    /// Removes a subscription; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        for (auto& h : handlers_) {
            if (h.id == id) h.live = false;
        }
        if (raising_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            // Copy: the handler may unsubscribe itself (or others) while it runs.
            if (!handlers_[i].live) continue;
            Handler h = handlers_[i].fn;
            h(args...);
        }
        --raising_;
        if (raising_ == 0) Compact();
    }

    void Clear() {
        for (auto& h : handlers_) h.live = false;
        if (raising_ == 0) Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h.live ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler fn;
        bool live;
    };
    void Compact() { std::erase_if(handlers_, [](const Entry& e) { return !e.live; }); }

    std::vector<Entry> handlers_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
