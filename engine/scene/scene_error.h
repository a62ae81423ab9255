#pragma once
// A scene or template file that cannot be loaded. The message names the file,
// the object and the field.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace ef {

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws SceneError "<where>, field <field>: <problem>" ("<where>: <problem>"
// without a field). `where` names the file and the object.
[[noreturn]] void failAt(const std::string& where, std::string_view field, const std::string& problem);

// A value for a message: numbers, strings and flags as written, else their kind.
std::string describeValue(const nlohmann::json& value);

}  // namespace ef
