#pragma once
// Process-wide pool of released objects, one first-in first-out collection per
// kind (keyed by the kind's full type name). An object released as a base kind
// goes to the base kind's collection and is only handed out for that kind.
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "game/publisher/reference.h"

namespace ef::game {

class ReferenceCollection {
public:
    // The oldest released object, or null.
    std::unique_ptr<Reference> Acquire();
    void Release(std::unique_ptr<Reference> reference);
    std::size_t UnusedCount() const;
    void RemoveAll();

private:
    mutable std::mutex m_Lock;
    std::deque<std::unique_ptr<Reference>> m_References;
};

class ReferencePool {
public:
    // A released object of kind T when there is one, else a new one.
    template <class T>
    static std::unique_ptr<T> Acquire() {
        static_assert(std::is_base_of_v<Reference, T> && std::is_default_constructible_v<T>,
                      "pooled kinds are default-constructible references");
        std::unique_ptr<Reference> released = collectionOf(typeid(T).name()).Acquire();
        if (released) return std::unique_ptr<T>(static_cast<T*>(released.release()));
        return std::make_unique<T>();
    }

    // Clears the object and queues it in the collection of kind T. A missing
    // object is an error and changes nothing.
    template <class T>
    static void Release(std::unique_ptr<T> reference) {
        static_assert(std::is_base_of_v<Reference, T>, "pooled kinds are references");
        if (!reference) {
            reportMissing();
            return;
        }
        reference->Clear();
        collectionOf(typeid(T).name()).Release(std::move(reference));
    }

    // How many released objects wait in the collection of kind T.
    template <class T>
    static std::size_t UnusedCount() {
        return collectionOf(typeid(T).name()).UnusedCount();
    }

    // Drops every released object of every kind.
    static void ClearAll();

private:
    static ReferenceCollection& collectionOf(std::string_view typeName);
    static void reportMissing();

    static std::mutex s_Lock;
    static std::map<std::string, std::unique_ptr<ReferenceCollection>, std::less<>> s_ReferenceCollections;
};

}  // namespace ef::game
