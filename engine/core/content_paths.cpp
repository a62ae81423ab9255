/*
 * Locates content files under one process-wide root, parses them as JSON and reads checked values
 * out of them. The readers build on member and report through fail, which throws ContentError.
 * Callers extend the place with child as they go deeper; the readers do not know the file's name,
 * so whoever calls them has to add it.
 */
#include "engine/core/content_paths.h"

#include <algorithm>

#include "engine/core/file_text.h"

namespace ef {

namespace {
// Created on first use and shared by all callers without a lock, so the root should be set before
// other threads resolve paths.
std::filesystem::path& rootStorage() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

void ContentPaths::setRoot(std::filesystem::path root) { rootStorage() = std::move(root); }

const std::filesystem::path& ContentPaths::root() { return rootStorage(); }

std::filesystem::path ContentPaths::resolve(std::string_view path) {
    std::filesystem::path p(path);
    if (p.is_absolute() || rootStorage().empty()) return p;
    return rootStorage() / p;
}

nlohmann::json ContentPaths::readJson(std::string_view path) {
    FileText text = readFileText(resolve(path), kContentFileLimit);
    // A failed read arrives as a value and a syntax error as an exception; both leave here as
    // ContentError starting with the path as the caller gave it.
    if (auto* error = std::get_if<FileTextError>(&text))
        throw ContentError(std::string(path) + ": cannot open " + resolve(path).string() + ", " + error->reason);
    try {
        return nlohmann::json::parse(std::get<std::string>(text));
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(std::string(path) + ": " + e.what());
    }
}

namespace content {

void fail(std::string_view where, std::string_view message) {
    // An empty place means the top of the document, and the message then stands alone.
    throw ContentError(where.empty() ? std::string(message) : std::string(where) + ": " + std::string(message));
}

std::string child(std::string_view where, std::string_view key) {
    // "groups" and "jump" give "groups.jump"; at the top level the key has no leading dot.
    return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

std::string child(std::string_view where, std::size_t index) {
    return std::string(where) + "[" + std::to_string(index) + "]";
}

// The result refers into object, which must outlive it. On a value that is not an object, find
// returns end(), so that case is reported as a missing key.
const nlohmann::json& member(const nlohmann::json& object, std::string_view key, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) fail(where, "missing \"" + std::string(key) + "\"");
    return *it;
}

const nlohmann::json& array(const nlohmann::json& object, std::string_view key, std::string_view where) {
    const nlohmann::json& v = member(object, key, where);
    // A wrong type is reported at the value itself, a missing one at its parent.
    if (!v.is_array()) fail(child(where, key), "expected an array");
    return v;
}

std::string string(const nlohmann::json& object, std::string_view key, std::string_view where) {
    const nlohmann::json& v = member(object, key, where);
    if (!v.is_string()) fail(child(where, key), "expected a string");
    return v.get<std::string>();
}

float number(const nlohmann::json& object, std::string_view key, std::string_view where) {
    const nlohmann::json& v = member(object, key, where);
    // Integers pass as well as fractions; the value is then narrowed to float.
    if (!v.is_number()) fail(child(where, key), "expected a number");
    return v.get<float>();
}

float number(const nlohmann::json& object, std::string_view key, float fallback, std::string_view where) {
    // The fallback covers only an absent key. A value of the wrong type, null included, still
    // throws.
    return object.contains(key) ? number(object, key, where) : fallback;
}

bool boolean(const nlohmann::json& object, std::string_view key, bool fallback, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) fail(child(where, key), "expected true or false");
    return it->get<bool>();
}

void onlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, std::string_view where) {
    if (!object.is_object()) fail(where, "expected an object");
    // Catches misspelled optional keys: "volum" would otherwise be ignored and the default volume
    // used without a word.
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail(where, "unknown key \"" + key + "\"");
}

void checkHeader(const nlohmann::json& file, std::string_view format) {
    if (!file.is_object()) fail("", "expected a JSON object");
    // The contains test has to come first, because operator[] on a const object requires the key
    // to exist.
    if (!file.contains("format") || file["format"] != format)
        fail("format", "expected \"" + std::string(format) + "\"");
    if (!file.contains("version") || file["version"] != 1) fail("version", "unsupported version (expected 1)");
}

}  // namespace content
}  // namespace ef
