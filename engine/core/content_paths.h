#pragma once
// Content files: where content-relative paths ("sounds/jump.json") are found,
// and reading them with errors that name the file and the place in it.
//
//   ContentPaths::setRoot("/usr/share/emberfrost/content");   // once, by the app
//   nlohmann::json j = ContentPaths::readJson("animations/fire.json");
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ef {

// A bad or missing content file; the message names the file and where in it.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ContentPaths {
public:
    // The folder content-relative paths start from (empty: the working folder).
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();
    // Absolute paths stay as they are; others are taken relative to the root.
    static std::filesystem::path resolve(std::string_view path);
    // Reads and parses a JSON content file; throws ContentError naming `path`.
    static nlohmann::json readJson(std::string_view path);
};

// Reading values out of a parsed content file. `where` names the value
// ("layers[0].states[2]"); a wrong or missing value throws ContentError with it.
namespace content {

[[noreturn]] void fail(std::string_view where, std::string_view message);
std::string child(std::string_view where, std::string_view key);
std::string child(std::string_view where, std::size_t index);

const nlohmann::json& member(const nlohmann::json& object, std::string_view key, std::string_view where);
const nlohmann::json& array(const nlohmann::json& object, std::string_view key, std::string_view where);
std::string string(const nlohmann::json& object, std::string_view key, std::string_view where);
float number(const nlohmann::json& object, std::string_view key, std::string_view where);
float number(const nlohmann::json& object, std::string_view key, float fallback, std::string_view where);
bool boolean(const nlohmann::json& object, std::string_view key, bool fallback, std::string_view where);
// Fails unless `object` is a JSON object whose keys are all in `allowed`.
void onlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, std::string_view where);
// Fails unless "format" is `format` and "version" is 1.
void checkHeader(const nlohmann::json& file, std::string_view format);

}  // namespace content
}  // namespace ef
