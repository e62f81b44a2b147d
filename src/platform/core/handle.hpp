#pragma once
// Weak references between objects and components. A Ref reads as empty once its
// target is destroyed, so nothing in the game holds a raw pointer across frames.
#include <memory>

namespace bayline {

// Base of everything a Ref can point to: the shared token dies with the object.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;

    [[nodiscard]] std::weak_ptr<char> lifetimeToken() const { return token_; }
    [[nodiscard]] bool alive() const { return token_ != nullptr; }

protected:
    // Called when the object is destroyed (possibly before its memory is freed).
    void endLifetime() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Lifetime*>(target)->lifetimeToken() : std::weak_ptr<char>{};
    }
    [[nodiscard]] T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace bayline
