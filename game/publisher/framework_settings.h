#pragma once
// The framework's settings: the file settings.json in the data folder, then
// the command line (the application fills in `--simulated-rewards` and
// `--receiver`). Only the privacy agreement is ever written back.
//
//     {"privacyAgreed": true, "simulatedRewards": false, "receiver": "desktop", "language": "ChineseSimplified"}
#include <string>

#include "game/publisher/language.h"
#include "game/publisher/receiver_kind.h"

namespace ef::game {

struct FrameworkSettings {
    static constexpr const char* kFileName = "settings.json";

    // After each rewarded or native advert request the framework delivers the
    // success message to the receiver itself, as the host would.
    bool m_SimulatedRewards = false;
    ReceiverKind receiver = buildReceiverKind();
    Language language = Language::ChineseSimplified;
    bool privacyAgreed = false;
    std::string path;  // the settings file; empty: nothing is saved

    // A missing file gives the defaults; an unreadable or corrupt one, or a
    // wrong value, logs a warning and leaves that value at its default.
    static FrameworkSettings load(const std::string& path);

    // Sets privacyAgreed and writes it to the file, keeping the file's other
    // keys. False, with a warning, when the file cannot be written.
    bool savePrivacyAgreement();
};

}  // namespace ef::game
