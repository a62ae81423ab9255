#include "game/publisher/framework_settings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ef::game {
namespace {

constexpr const char* kTag = "publisher";

nlohmann::json readObject(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) log::warning(path + ": unreadable, framework settings use their defaults", kTag);
        return nlohmann::json::object();
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object()) return doc;
    log::warning(path + ": not a JSON object, framework settings use their defaults", kTag);
    return nlohmann::json::object();
}

template <class T, class Parse>
void readValue(const nlohmann::json& doc, const char* key, const std::string& path, T& out, Parse parse) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!parse(*it, out)) log::warning(path + ": bad value for \"" + key + "\", the default stays", kTag);
}

bool parseBool(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

template <class E, class Parser>
auto namedValue(Parser parser) {
    return [parser](const nlohmann::json& v, E& out) {
        if (!v.is_string()) return false;
        auto parsed = parser(v.get<std::string>());
        if (parsed) out = *parsed;
        return parsed.has_value();
    };
}

// Writes a temporary file, syncs it and renames it over the old one.
bool writeAtomically(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0 &&
              ::fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, path, error);
    if (!ok || error) std::filesystem::remove(temporary, error);
    return ok && !error;
}

}  // namespace

FrameworkSettings FrameworkSettings::load(const std::string& path) {
    FrameworkSettings settings;
    settings.path = path;
    const nlohmann::json doc = readObject(path);
    readValue(doc, "privacyAgreed", path, settings.privacyAgreed, parseBool);
    readValue(doc, "simulatedRewards", path, settings.m_SimulatedRewards, parseBool);
    readValue(doc, "receiver", path, settings.receiver, namedValue<ReceiverKind>(parseReceiverKind));
    readValue(doc, "language", path, settings.language, namedValue<Language>(parseLanguage));
    return settings;
}

bool FrameworkSettings::savePrivacyAgreement() {
    privacyAgreed = true;
    if (path.empty()) return true;
    nlohmann::json doc = readObject(path);
    doc["privacyAgreed"] = true;
    std::error_code error;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (writeAtomically(path, doc.dump(2) + "\n")) return true;
    log::warning(path + ": cannot save the privacy agreement", kTag);
    return false;
}

}  // namespace ef::game
