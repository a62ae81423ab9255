#include "engine/scene/content_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/class_registry.h"
#include "engine/scene/content_rules.h"
#include "engine/scene/project_file.h"
#include "engine/scene/scene_loader.h"

namespace ef {
namespace {
void checkProject(const std::filesystem::path& contentDir, const ClassRegistry& registry, ContentReport& report) {
    std::ifstream in(contentDir / kProjectFileName, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        if (!in.is_open()) report.errors.push_back(std::string(kProjectFileName) + ": missing (run emberfrost-content project)");
        else if (written != tiledProjectText(registry))
            report.errors.push_back(std::string(kProjectFileName) +
                                    ": out of date with the component classes (run emberfrost-content project)");
    } catch (const std::exception& e) {
        report.errors.push_back(std::string(kProjectFileName) + ": " + e.what());
    }
}

std::vector<std::string> templatesUnder(const std::filesystem::path& contentDir) {
    std::vector<std::string> out;
    std::error_code ec;
    const auto dir = contentDir / "templates";
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".tj")
            out.push_back(it->path().lexically_relative(contentDir).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

ContentReport checkContent(const std::filesystem::path& contentDir, const std::vector<SceneEntry>& scenes,
                           const ClassRegistry& registry) {
    ContentReport report;
    SceneLoader loader(contentDir, registry);
    for (const SceneEntry& scene : scenes) {
        ++report.scenes;
        try {
            const auto tree = loader.loadScene(scene.file);
            for (const SceneRule& rule : sceneRules()) rule(scene, *tree, report.errors);
        } catch (const std::exception& e) {
            report.errors.push_back("scene " + scene.name + " (" + std::to_string(scene.buildIndex) + "): " + e.what());
        }
    }
    for (const std::string& path : templatesUnder(contentDir)) {
        ++report.templates;
        try {
            loader.loadTemplate(path);
        } catch (const std::exception& e) {
            report.errors.push_back(e.what());
        }
    }
    checkProject(contentDir, registry, report);
    return report;
}

}  // namespace ef
