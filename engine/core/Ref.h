#pragma once
#include <memory>

namespace engine {

/// Liveness token owned by every scene object and component. References taken through Ref
/// see the target as gone once it has really been destroyed (at the end of the frame).
using LifeToken = std::shared_ptr<const int>;

/// A checked reference to an engine object that may be destroyed: Get() is null once the target
/// is gone. Copyable and cheap; never owns the target.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr, const LifeToken& life) : ptr_(ptr), life_(life) {}
    /// Takes the liveness token from the target itself (anything with a Life() accessor).
    Ref(T* ptr) : ptr_(ptr) {
        if (ptr) life_ = ptr->Life();
    }
    template <typename U>
    Ref(const Ref<U>& other) : ptr_(other.Unchecked()), life_(other.Token()) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    T* Unchecked() const { return ptr_; }
    const std::weak_ptr<const int>& Token() const { return life_; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

private:
    template <typename U>
    friend class Ref;
    Ref(T* ptr, const std::weak_ptr<const int>& life, int) : ptr_(ptr), life_(life) {}

    T* ptr_ = nullptr;
    std::weak_ptr<const int> life_;
};

}  // namespace engine
