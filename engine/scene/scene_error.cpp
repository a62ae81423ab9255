/*
 * Builds the messages for content that fails to load.
 */
#include "engine/scene/scene_error.h"

#include <nlohmann/json.hpp>

namespace ef {

void failAt(const std::string& where, std::string_view field, const std::string& problem) {
    if (field.empty()) throw SceneError(where + ": " + problem);
    throw SceneError(where + ", field " + std::string(field) + ": " + problem);
}

std::string describeValue(const nlohmann::json& value) {
    // Non-primitive values are arrays and objects, so the article fits both: "an array", "an
    // object".
    return value.is_primitive() ? value.dump() : std::string("an ") + value.type_name();
}

}  // namespace ef
