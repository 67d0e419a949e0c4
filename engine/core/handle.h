#pragma once
// Weak references to scene objects and components: they read as null once the target is gone.
#include <memory>

namespace engine {

// Each object and component owns one anchor; references watch it.
struct Anchor {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.target_), anchor_(other.anchor_) {}

    void reset(T* target = nullptr) {
        target_ = target;
        anchor_ = target ? target->anchor() : std::weak_ptr<const Anchor>{};
    }

    T* get() const {
        if (!target_) return nullptr;
        const auto anchor = anchor_.lock();
        return anchor && anchor->alive ? target_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<const Anchor> anchor_;
};

}  // namespace engine
