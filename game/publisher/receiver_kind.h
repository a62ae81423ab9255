#pragma once
// Which message receiver the framework attaches: one per kind of build.
#include <optional>
#include <string_view>

namespace ef::game {

enum class ReceiverKind { Native, Web, Desktop };

// "native", "web" or "pc" (the desktop receiver).
constexpr std::optional<ReceiverKind> parseReceiverKind(std::string_view name) {
    if (name == "native") return ReceiverKind::Native;
    if (name == "web") return ReceiverKind::Web;
    if (name == "pc") return ReceiverKind::Desktop;
    return std::nullopt;
}

constexpr const char* receiverKindName(ReceiverKind kind) {
    switch (kind) {
        case ReceiverKind::Native: return "native";
        case ReceiverKind::Web: return "web";
        case ReceiverKind::Desktop: return "pc";
    }
    return "pc";
}

// Desktop builds have no advert network: unless a receiver is chosen they take
// the native receiver and grant rewarded adverts at once, so that a revive
// offer can be accepted.
constexpr bool buildGrantsRewardsAtOnce() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    return false;
#else
    return true;
#endif
}

// The receiver this build attaches unless one is chosen.
constexpr ReceiverKind buildReceiverKind() {
#if defined(__EMSCRIPTEN__)
    return ReceiverKind::Web;
#else
    return ReceiverKind::Native;
#endif
}

}  // namespace ef::game
