#pragma once
// A handler of bus events: a method of an object, or a free function. Two
// handlers are the same when they call the same method on the same object, so
// a handler made again for the same object and method unsubscribes the first.
//
//     bus.Subscribe(ReviveEvent::EventId, EventHandler(this, &InputManager::OnReviveSuccess));
//
// A handler bound to a component is skipped once that component is destroyed.
#include <array>
#include <cstring>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.h"
#include "game/publisher/global_event_args.h"

namespace ef::game {

class EventHandler {
public:
    using Function = void (*)(EventSender sender, GlobalEventArgs* e);

    // A missing handler.
    EventHandler() = default;
    EventHandler(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    EventHandler(Function function) : function_(function) {}  // NOLINT(google-explicit-constructor)

    // `method` may be declared in a base class of T.
    template <class T, class B>
        requires std::is_base_of_v<B, T>
    EventHandler(T* target, void (B::*method)(EventSender, GlobalEventArgs*)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member pointer too large");
        if (!target || !method) return;
        B* base = target;
        target_ = base;
        methodType_ = std::type_index(typeid(method));
        std::memcpy(method_.data(), &method, sizeof(method));
        invoke_ = &callMethod<B>;
        if constexpr (std::is_base_of_v<Component, T>) component_ = Ref<Component>(target);
    }

    explicit operator bool() const { return function_ || invoke_; }

    void operator()(EventSender sender, GlobalEventArgs* e) const {
        if (function_) {
            function_(sender, e);
        } else if (invoke_ && (!component_.id().valid() || component_)) {
            invoke_(target_, method_, sender, e);
        }
    }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.function_ == b.function_ && a.target_ == b.target_ && a.methodType_ == b.methodType_ &&
               a.method_ == b.method_;
    }

private:
    struct Probe {
        void method();
    };
    using MethodBytes = std::array<unsigned char, sizeof(void (Probe::*)()) * 2>;
    using Invoker = void (*)(void* target, const MethodBytes& method, EventSender sender, GlobalEventArgs* e);

    template <class T>
    static void callMethod(void* target, const MethodBytes& bytes, EventSender sender, GlobalEventArgs* e) {
        void (T::*method)(EventSender, GlobalEventArgs*);
        std::memcpy(&method, bytes.data(), sizeof(method));
        (static_cast<T*>(target)->*method)(sender, e);
    }

    Function function_ = nullptr;
    void* target_ = nullptr;
    std::type_index methodType_{typeid(void)};
    MethodBytes method_{};
    Invoker invoke_ = nullptr;
    Ref<Component> component_;
};

}  // namespace ef::game
