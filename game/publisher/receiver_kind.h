#pragma once
// Which message receiver the framework attaches: one per kind of build.
#include <optional>
#include <string_view>

namespace ef::game {

enum class ReceiverKind { Native, Web, Desktop };

// "native", "web" or "desktop".
constexpr std::optional<ReceiverKind> parseReceiverKind(std::string_view name) {
    if (name == "native") return ReceiverKind::Native;
    if (name == "web") return ReceiverKind::Web;
    if (name == "desktop") return ReceiverKind::Desktop;
    return std::nullopt;
}

constexpr const char* receiverKindName(ReceiverKind kind) {
    switch (kind) {
        case ReceiverKind::Native: return "native";
        case ReceiverKind::Web: return "web";
        case ReceiverKind::Desktop: return "desktop";
    }
    return "desktop";
}

// The receiver that fits this build.
constexpr ReceiverKind buildReceiverKind() {
#if defined(__ANDROID__)
    return ReceiverKind::Native;
#elif defined(__EMSCRIPTEN__)
    return ReceiverKind::Web;
#else
    return ReceiverKind::Desktop;
#endif
}

}  // namespace ef::game
