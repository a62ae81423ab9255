#include "engine/scene/scene_error.h"

namespace ef {

void failAt(const std::string& where, std::string_view field, const std::string& problem) {
    if (field.empty()) throw SceneError(where + ": " + problem);
    throw SceneError(where + ", field " + std::string(field) + ": " + problem);
}

}  // namespace ef
