// emberfrost-content: the content folder's tool.
//   emberfrost-content project [--content DIR]   writes DIR/emberfrost.tiled-project
//   emberfrost-content check [--content DIR]     loads every scene and template strictly
//   emberfrost-content render SCENE OUT.png [--content DIR]   draws the whole scene, for review
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/emberfrost/game_app.h"
#include "app/find_content.h"
#include "app/version_flag.h"
#include "engine/core/class_registry.h"
#include "engine/core/runtime.h"
#include "engine/scene/content_check.h"
#include "engine/scene/project_file.h"
#include "engine/scene/scene_manager.h"
#include "game/all_components.h"

namespace {

// Any earlier project file is replaced, since the stream opens with truncation. The property types
// come from the global class registry, so main registers the components before calling this.
int writeProject(const std::filesystem::path& contentDir) {
    const auto path = contentDir / ef::kProjectFileName;
    const std::string text = ef::tiledProjectText(ef::ClassRegistry::global());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing first pushes out the buffered text, so a write that fails only at that flush still
    // shows in the stream state tested next.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << path.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << path.string() << "\n";
    return 0;
}

// Works in two stages: a scene list that cannot be loaded ends the check at once with code 1,
// while problems within the content are gathered in a report and printed together.
int check(const std::filesystem::path& contentDir) {
    std::vector<ef::SceneEntry> scenes;
    try {
        ef::Runtime runtime;
        runtime.scenes().loadSceneList(contentDir.string());
        // The runtime ends with the try block, so the entries are kept in a vector declared
        // outside it.
        scenes = runtime.scenes().entries();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    const ef::ContentReport report = ef::checkContent(contentDir, scenes, ef::ClassRegistry::global());
    for (const auto& line : report.errors) std::cerr << line << "\n";
    std::cout << report.scenes << " scenes, " << report.templates << " templates: "
              << (report.ok() ? "ok" : std::to_string(report.errors.size()) + " errors") << "\n";
    return report.ok() ? 0 : 1;
}

// The scene as the game starts it headless, after a few frames, framed whole.
int render(const std::filesystem::path& contentDir, const std::string& scene, const std::string& out) {
    ef::app::Options options;
    options.headless = true;
    options.scene = scene;
    options.frames = 3;
    options.contentDir = contentDir.string();
    // A non-empty data folder replaces the default one, which keeps this run's prefs.json and log
    // apart from the player's own.
    options.dataDir = (std::filesystem::temp_directory_path() / "emberfrost-render").string();
    options.logLevel = "warning";
    options.screenshotFile = out;
    options.wholeLevel = true;
    // The app also returns non-zero when the picture could not be saved, so success is reported
    // for a PNG that was written.
    const int code = ef::app::GameApp(options).run();
    if (code == 0) std::cout << "wrote " << out << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Ember & Frost content tool: the Tiled project and the content check"};
    ef::app::addVersionFlag(cli, "emberfrost-content");
    // Exactly one subcommand must be given. That is why the last return can run the check without
    // testing for it.
    cli.require_subcommand(1);
    std::string given;
    auto* project = cli.add_subcommand("project", "Write the Tiled project (property types) from the component classes");
    auto* checkCmd = cli.add_subcommand("check", "Load every scene and template strictly; non-zero exit on errors");
    auto* renderCmd = cli.add_subcommand("render", "Draw the whole scene (every drawn object) into a PNG");
    std::string scene, out;
    renderCmd->add_option("SCENE", scene, "Scene name or build index")->required();
    renderCmd->add_option("OUT", out, "PNG to write")->required();
    // The three subcommands share one variable for the folder, which works because a single run
    // parses just one of them.
    for (auto* sub : {project, checkCmd, renderCmd})
        sub->add_option("--content", given, "The content folder")->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    std::filesystem::path contentDir;
    try {
        contentDir = ef::app::findContent(given);
    } catch (const ef::ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    // Rendering branches off before the registration below because GameApp registers the
    // components while it builds its runtime. The other two commands read the registry without a
    // GameApp.
    if (renderCmd->parsed()) return render(contentDir, scene, out);
    ef::game::registerAllComponents();
    if (project->parsed()) return writeProject(contentDir);
    return check(contentDir);
}
