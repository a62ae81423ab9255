/*
 * Gathers the framework's settings: load starts from the defaults and takes over each stored value
 * that parses, and the choose methods apply explicit choices. A missing or bad entry costs only
 * that one setting, with a warning for a bad one.
 */
#include "game/publisher/framework_settings.h"

#include <string>

#include "engine/core/log.h"

namespace ef::game {
namespace {

void warnBadValue(const char* key) {
    log::warning(std::string("framework settings: bad value for \"") + key + "\", the default stays", "publisher");
}

// False when the key is absent or its value is bad (out unchanged).
bool readFlag(const PrefStore& store, const char* key, bool& out) {
    if (!store.hasKey(key)) return false;
    const int value = store.getInt(key, -1);
    if (value != 0 && value != 1) {
        warnBadValue(key);
        return false;
    }
    out = value == 1;
    return true;
}

template <class E, class Parse>
bool readName(const PrefStore& store, const char* key, E& out, Parse parse) {
    if (!store.hasKey(key)) return false;
    auto parsed = parse(store.getString(key));
    if (!parsed) {
        warnBadValue(key);
        return false;
    }
    out = *parsed;
    return true;
}

}  // namespace

FrameworkSettings FrameworkSettings::load(PrefStore& store) {
    FrameworkSettings settings;
    // The settings keep a plain pointer for savePrivacyAgreement, so the store must outlive them
    // and their copies.
    settings.store = &store;
    readFlag(store, kPrivacyAgreedKey, settings.privacyAgreed);
    bool simulated = false;
    if (readFlag(store, "simulatedRewards", simulated)) settings.chooseSimulatedRewards(simulated);
    ReceiverKind receiver{};
    if (readName(store, "receiver", receiver, parseReceiverKind)) settings.chooseReceiver(receiver);
    readName(store, "language", settings.language, parseLanguage);
    return settings;
}

void FrameworkSettings::chooseLanguage(std::optional<Language> chosen, std::string_view locale) {
    // An explicit choice beats the stored language, and the locale is used only when both leave it
    // Unspecified.
    if (chosen && *chosen != Language::Unspecified) language = *chosen;
    if (language == Language::Unspecified) language = languageOfLocale(locale);
}

void FrameworkSettings::chooseReceiver(ReceiverKind kind) {
    receiver = kind;
    // Choosing a receiver turns simulated rewards off unless they were chosen explicitly; the flag
    // makes the two calls give the same result in either order.
    if (!simulatedChosen_) m_SimulatedRewards = false;
}

void FrameworkSettings::chooseSimulatedRewards(bool on) {
    m_SimulatedRewards = on;
    simulatedChosen_ = true;
}

bool FrameworkSettings::savePrivacyAgreement() {
    privacyAgreed = true;
    // Without a store the agreement holds in memory only and counts as success; otherwise the
    // result is that of the save.
    if (!store) return true;
    store->setInt(kPrivacyAgreedKey, 1);
    return store->save();
}

}  // namespace ef::game
