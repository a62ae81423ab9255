#pragma once
// Kinds of native advert and the host method that shows each.

namespace ef::game {

enum class NativeAdType { NativeIcon = 0, TemplateNative = 1, NativeAd = 2, NativeAd2 = 3, AutoNative = 4 };

// The host method of a kind; null for a value outside the enumeration.
constexpr const char* nativeAdHostMethod(NativeAdType kind) {
    switch (kind) {
        case NativeAdType::NativeIcon: return "ShowNativeIconAd";
        case NativeAdType::TemplateNative: return "ShowTemplateNativeAd";
        case NativeAdType::NativeAd: return "ShowNativeAd";
        case NativeAdType::NativeAd2: return "ShowNativeAd2";
        case NativeAdType::AutoNative: return "ShowAutoNative";
    }
    return nullptr;
}

}  // namespace ef::game
