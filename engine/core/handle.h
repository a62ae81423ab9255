#pragma once
// Generation-checked references to objects and their components. A reference
// reads as missing once its object has been destroyed; never keep a raw pointer
// to an object or component across frames.
#include <cstdint>
#include <cstddef>
#include <functional>

namespace ef {

class Object;
class Component;

struct ObjectId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    constexpr bool valid() const { return index != UINT32_MAX; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// Defined by the runtime: whether the object is still alive.
bool isAlive(ObjectId id);
ObjectId idOf(const Object& object);
ObjectId idOf(const Component& component);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) : ptr_(target) {  // NOLINT(google-explicit-constructor)
        if (target) id_ = idOf(*target);
    }

    T* get() const { return ptr_ && isAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { ptr_ = nullptr; id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    ObjectId id_{};
    T* ptr_ = nullptr;
};

using ObjectRef = Ref<Object>;

}  // namespace ef

template <>
struct std::hash<ef::ObjectId> {
    std::size_t operator()(const ef::ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(id.generation) << 32 | id.index);
    }
};
