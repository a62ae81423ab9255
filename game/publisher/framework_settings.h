#pragma once
// The framework's settings: keys of the settings store (DATA/settings.json, a
// PrefStore of integers and strings), then the command line (the application
// fills in `--simulated-rewards` and `--receiver`). Only the privacy agreement
// is ever written back.
//
//     "privacyAgreed": 0 | 1            "simulatedRewards": 0 | 1
//     "receiver": "native" | "web" | "pc"
//     "language": "ChineseSimplified" | "English" (or "zh" | "en"); absent or
//                 "Unspecified": the system locale's
//
// A chosen receiver simulates rewards only when that is chosen too; without
// either choice the build's defaults hold (desktop: native, simulated).
#include <optional>
#include <string_view>

#include "engine/prefs/pref_store.h"
#include "game/publisher/language.h"
#include "game/publisher/receiver_kind.h"

namespace ef::game {

struct FrameworkSettings {
    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kPrivacyAgreedKey = "privacyAgreed";

    // After each rewarded or native advert request the framework delivers the
    // success message to the receiver itself, as the host would.
    bool m_SimulatedRewards = buildGrantsRewardsAtOnce();
    ReceiverKind receiver = buildReceiverKind();
    Language language = Language::Unspecified;  // until chooseLanguage()
    bool privacyAgreed = false;
    PrefStore* store = nullptr;  // where the agreement is saved; null: nowhere

    // Absent keys keep their defaults; a value of the wrong kind logs a warning
    // and keeps the default too.
    static FrameworkSettings load(PrefStore& store = PrefStore::settings());

    // The language shown and given to the host: `chosen` (the command line)
    // when it names one, else the setting, else the language of `locale`.
    void chooseLanguage(std::optional<Language> chosen, std::string_view locale);
    // A receiver chosen by a setting or a flag.
    void chooseReceiver(ReceiverKind kind);
    void chooseSimulatedRewards(bool on);

    // Sets privacyAgreed and saves it in the store. False when saving failed
    // (the store logs why).
    bool savePrivacyAgreement();

private:
    bool simulatedChosen_ = false;
};

}  // namespace ef::game
