#pragma once
// componentCast<T>(c): dynamic_cast<T*>(c) for components, answered from a
// small per-thread table after the first cast between two types. A given
// most-derived class always holds T at the same offset (or never), so that
// offset is looked up by the component's type_info address instead of walking
// the class hierarchy (and comparing type names) on every lookup. Component
// lookups by type run every frame; this keeps them a few compares.
#include <cstddef>
#include <typeinfo>

namespace ef {

namespace detail {
struct CastEntry {
    const std::type_info* from;
    std::ptrdiff_t offset;  // kNotA: a component of this type is no T
};
inline constexpr std::ptrdiff_t kNotA = static_cast<std::ptrdiff_t>(-1) << (sizeof(std::ptrdiff_t) * 8 - 1);
inline constexpr unsigned kCastCacheSize = 16;  // dynamic types remembered per target type
}  // namespace detail

template <class T, class C>
T* componentCast(C* c) {
    if (!c) return nullptr;
    thread_local detail::CastEntry cache[detail::kCastCacheSize];
    thread_local unsigned cached = 0;
    const std::type_info* from = &typeid(*c);
    for (unsigned i = 0; i < cached; ++i) {
        if (cache[i].from != from) continue;
        if (cache[i].offset == detail::kNotA) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<void*>(static_cast<const void*>(c))) +
                                    cache[i].offset);
    }
    T* t = dynamic_cast<T*>(c);
    if (cached < detail::kCastCacheSize) {
        const std::ptrdiff_t offset =
            t ? reinterpret_cast<const char*>(static_cast<const void*>(t)) - reinterpret_cast<const char*>(static_cast<const void*>(c))
              : detail::kNotA;
        cache[cached++] = {from, offset};
    }
    return t;
}

}  // namespace ef
