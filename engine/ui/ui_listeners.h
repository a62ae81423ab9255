#pragma once
// Listeners added in code to a user-interface event (button clicks, the end of
// an edit). A listener added twice runs twice. A listener made from a
// component and one of its methods is known by that pair, so removing the same
// pair removes it (the latest addition first); other listeners are removed by
// the id that add() returned. A listener whose component has been destroyed is
// skipped. Listeners added or removed while the event runs take effect for the
// next run.
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace ef {

template <class... Args>
class UiListeners {
public:
    using Id = unsigned;

    template <class T>
        requires std::derived_from<T, Component>
    Id add(T& owner, void (T::*method)(Args...)) {
        return push(&owner, idOf(owner), keyOf(method), [&owner, method](Args... a) { (owner.*method)(a...); });
    }
    // A function that runs while `owner` lives.
    Id add(const Component& owner, std::function<void(Args...)> fn) {
        return push(&owner, idOf(owner), {}, std::move(fn));
    }
    Id add(std::function<void(Args...)> fn) { return push(nullptr, {}, {}, std::move(fn)); }

    template <class T>
        requires std::derived_from<T, Component>
    bool remove(T& owner, void (T::*method)(Args...)) {
        MethodKey key = keyOf(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (!it->removed && it->owner == &owner && it->method && *it->method == key) return erase(*it);
        return false;
    }
    bool remove(Id id) {
        for (auto& e : entries_)
            if (!e.removed && e.id == id) return erase(e);
        return false;
    }
    void removeAll() {
        for (auto& e : entries_) e.removed = true;
        compact();
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += !e.removed;
        return n;
    }

    void invoke(Args... args) {
        ++running_;
        const std::size_t n = entries_.size();  // later additions wait for the next run
        for (std::size_t i = 0; i < n; ++i) {
            const Entry& e = entries_[i];
            if (e.removed || (e.owner && !isAlive(e.ownerId))) continue;
            std::function<void(Args...)> fn = e.fn;  // the entry may move while it runs
            fn(args...);
        }
        --running_;
        compact();
    }

private:
    struct MethodKey {
        std::type_index type{typeid(void)};
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const MethodKey&) const = default;
    };
    struct Entry {
        Id id;
        const Component* owner;
        ObjectId ownerId;
        std::optional<MethodKey> method;
        std::function<void(Args...)> fn;
        bool removed = false;
    };

    template <class M>
    static MethodKey keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "member function pointer too large");
        MethodKey k{std::type_index(typeid(M)), {}};
        std::memcpy(k.bytes.data(), &method, sizeof(M));
        return k;
    }
    Id push(const Component* owner, ObjectId ownerId, std::optional<MethodKey> method, std::function<void(Args...)> fn) {
        Id id = nextId_++;
        entries_.push_back({id, owner, ownerId, std::move(method), std::move(fn)});
        return id;
    }
    bool erase(Entry& e) {
        e.removed = true;
        compact();
        return true;
    }
    void compact() {
        if (running_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int running_ = 0;
};

}  // namespace ef
