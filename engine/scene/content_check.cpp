/*
 * Gathers the faults of a content folder into one report instead of stopping at the first. The
 * string table is read first, because the text keys of scenes and templates are looked up in it.
 * Scenes, templates and the project file follow, and an exception from loading one of them becomes
 * an error line while the check goes on with the next.
 */
#include "engine/scene/content_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/class_registry.h"
#include "engine/scene/content_rules.h"
#include "engine/scene/project_file.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/string_table.h"
#include "engine/ui/ui_text.h"

namespace ef {
namespace {
void checkProject(const std::filesystem::path& contentDir, const ClassRegistry& registry, ContentReport& report) {
    // Binary mode keeps line endings as they are on disk, since the text is compared byte for byte
    // with generated text that ends its lines in "\n".
    std::ifstream in(contentDir / kProjectFileName, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Generating the expected text throws when two property types share a name; that becomes an
    // error line as well.
    try {
        if (!in.is_open()) report.errors.push_back(std::string(kProjectFileName) + ": missing (run emberfrost-content project)");
        else if (written != tiledProjectText(registry))
            report.errors.push_back(std::string(kProjectFileName) +
                                    ": out of date with the component classes (run emberfrost-content project)");
    } catch (const std::exception& e) {
        report.errors.push_back(std::string(kProjectFileName) + ": " + e.what());
    }
}

// The string table of the content folder; none when the folder has no table.
std::optional<StringTable> stringTableOf(const std::filesystem::path& contentDir, ContentReport& report) {
    const std::filesystem::path file = contentDir / StringTable::kFileName;
    if (!std::filesystem::exists(file)) return std::nullopt;
    try {
        return StringTable::load(file.string());
    } catch (const std::exception& e) {
        report.errors.push_back(e.what());
        // An empty table rather than nullopt: nullopt would make checkTextKeys report the file as
        // absent, when in fact it exists and failed to load.
        return StringTable{};
    }
}

// Every text key of `tree` names an entry of the table.
void checkTextKeys(const ObjectTree& tree, const std::optional<StringTable>& table, const std::string& where,
                   ContentReport& report) {
    for (const ObjectDesc& o : tree.objects)
        for (const ComponentDesc& c : o.components) {
            if (!c.cls || c.cls->name != UiText::kClassName) continue;
            const auto key = c.members.find("textKey");
            // An unset or empty key means the component asks for no table entry, so there is
            // nothing to look up.
            if (key == c.members.end() || !key->is_string() || key->get<std::string>().empty()) continue;
            if (!table) report.errors.push_back(where + "object " + o.name + " has a text key but there is no " + StringTable::kFileName);
            else if (!table->has(key->get<std::string>()))
                report.errors.push_back(where + "object " + o.name + ": no text \"" + key->get<std::string>() + "\" in " +
                                        StringTable::kFileName);
        }
}

std::vector<std::string> templatesUnder(const std::filesystem::path& contentDir) {
    std::vector<std::string> out;
    // With the error code, a content folder without templates/ gives an empty list instead of an
    // exception.
    std::error_code ec;
    const auto dir = contentDir / "templates";
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".tj")
            out.push_back(it->path().lexically_relative(contentDir).generic_string());
    // Directory order is unspecified; sorting keeps the order of the report's lines stable.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

ContentReport checkContent(const std::filesystem::path& contentDir, const std::vector<SceneEntry>& scenes,
                           const ClassRegistry& registry) {
    ContentReport report;
    // One loader serves the whole check, so a template used by several scenes is built once and
    // then comes from its cache.
    SceneLoader loader(contentDir, registry);
    const std::optional<StringTable> strings = stringTableOf(contentDir, report);
    for (const SceneEntry& scene : scenes) {
        // Counted before loading, so a scene that fails is still in the total.
        ++report.scenes;
        try {
            const auto tree = loader.loadScene(scene.file);
            // A rule that throws lands in the catch below, which skips the remaining rules and the
            // text keys of this scene.
            for (const SceneRule& rule : sceneRules()) rule(scene, *tree, report.errors);
            checkTextKeys(*tree, strings, "scene " + scene.name + ": ", report);
        } catch (const std::exception& e) {
            report.errors.push_back("scene " + scene.name + " (" + std::to_string(scene.buildIndex) + "): " + e.what());
        }
    }
    for (const std::string& path : templatesUnder(contentDir)) {
        ++report.templates;
        try {
            checkTextKeys(*loader.loadTemplate(path), strings, path + ": ", report);
        } catch (const std::exception& e) {
            report.errors.push_back(e.what());
        }
    }
    checkProject(contentDir, registry, report);
    return report;
}

}  // namespace ef
