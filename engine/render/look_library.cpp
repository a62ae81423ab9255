/*
 * Turns look paths into parsed looks and remembers the outcome of the first try, good or bad. The
 * cache maps a path to an owned look, or to null after a failed load, so asking for that path
 * again neither reads the file nor logs.
 */
#include "engine/render/look_library.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_paths.h"
#include "engine/core/log.h"

namespace ef {

Look LookLibrary::load(std::string_view path) { return Look::parse(ContentPaths::readJson(path), path); }

const Look& LookLibrary::get(std::string_view path) {
    auto it = looks_.find(path);
    if (it == looks_.end()) {
        std::unique_ptr<Look> look;
        try {
            look = std::make_unique<Look>(load(path));
        } catch (const LookError& e) {
            log::error(e.what(), "render");
        }
        // Stored after the catch, so a failed path gets a null entry. Looks sit behind unique_ptr,
        // so references handed out survive a rehash.
        it = looks_.emplace(path, std::move(look)).first;
    }
    return it->second ? *it->second : placeholder();
}

bool LookLibrary::failed(std::string_view path) const {
    auto it = looks_.find(path);
    return it != looks_.end() && !it->second;
}

const Look& LookLibrary::placeholder() {
    static const Look look = Look::parse(
        nlohmann::json::parse(R"({"format": "look", "version": 1, "shapes": [
            {"type": "rect", "size": [1, 1], "fill": "#ff00ff"},
            {"type": "line", "points": [[-0.5, -0.5], [0.5, 0.5]], "width": 0.08, "color": "#000000"},
            {"type": "line", "points": [[-0.5, 0.5], [0.5, -0.5]], "width": 0.08, "color": "#000000"}]})"),
        "placeholder");
    return look;
}

}  // namespace ef
