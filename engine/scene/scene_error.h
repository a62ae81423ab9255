#pragma once
// A scene or template file that cannot be loaded. The message names the file,
// the object and the field.
#include <stdexcept>
#include <string>
#include <string_view>

namespace ef {

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws SceneError "<where>, field <field>: <problem>" ("<where>: <problem>"
// without a field). `where` names the file and the object.
[[noreturn]] void failAt(const std::string& where, std::string_view field, const std::string& problem);

}  // namespace ef
