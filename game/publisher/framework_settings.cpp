#include "game/publisher/framework_settings.h"

#include <string>

#include "engine/core/log.h"

namespace ef::game {
namespace {

void warnBadValue(const char* key) {
    log::warning(std::string("framework settings: bad value for \"") + key + "\", the default stays", "publisher");
}

void readFlag(const PrefStore& store, const char* key, bool& out) {
    if (!store.hasKey(key)) return;
    const int value = store.getInt(key, -1);
    if (value == 0 || value == 1) out = value == 1;
    else warnBadValue(key);
}

template <class E, class Parse>
void readName(const PrefStore& store, const char* key, E& out, Parse parse) {
    if (!store.hasKey(key)) return;
    if (auto parsed = parse(store.getString(key))) out = *parsed;
    else warnBadValue(key);
}

}  // namespace

FrameworkSettings FrameworkSettings::load(PrefStore& store) {
    FrameworkSettings settings;
    settings.store = &store;
    readFlag(store, kPrivacyAgreedKey, settings.privacyAgreed);
    readFlag(store, "simulatedRewards", settings.m_SimulatedRewards);
    readName(store, "receiver", settings.receiver, parseReceiverKind);
    readName(store, "language", settings.language, parseLanguage);
    return settings;
}

void FrameworkSettings::chooseLanguage(std::optional<Language> chosen, std::string_view locale) {
    if (chosen && *chosen != Language::Unspecified) language = *chosen;
    if (language == Language::Unspecified) language = languageOfLocale(locale);
}

bool FrameworkSettings::savePrivacyAgreement() {
    privacyAgreed = true;
    if (!store) return true;
    store->setInt(kPrivacyAgreedKey, 1);
    return store->save();
}

}  // namespace ef::game
