/*
 * Describes the game's command line and parses it straight into the caller's Options. Each flag is
 * bound to a field by reference, so one that is not given leaves that field's default in place.
 * Value checks run during parsing, so a bad value ends the program before any part of the game is
 * built.
 */
#include "app/emberfrost/options.h"

#include <CLI/CLI.hpp>

#include "app/version_flag.h"

namespace ef::app {
namespace {
// Frames no longer than the runtime's longest frame (Time::kMaxFrameTime), so
// the game's time runs with the clock; and no shorter than a millisecond.
constexpr int kLowestFrameRate = 4;
// Both bounds are allowed values: a rate of 4 gives frames of 0.25 s and 1000 gives frames of
// 0.001 s. The range also keeps zero out of the division that turns a rate into seconds.
constexpr int kHighestFrameRate = 1000;
}  // namespace

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Ember & Frost — a co-operative puzzle platformer for a fire and an ice character"};
    addVersionFlag(cli, "emberfrost");
    cli.add_flag("--headless", o.headless, "No window and no audio device; fixed frame time (--frame-rate)");
    cli.add_flag("--realtime", o.realtime, "Pace headless frames in real time (scripts driving two networked games)");
    cli.add_option("--frame-rate", o.frameRate,
                   "Frames a second of headless runs and of replays in a window (default 60)")
        ->check(CLI::Range(kLowestFrameRate, kHighestFrameRate));
    // Negative numbers are refused, so the default of -1 can only mean that no limit was given.
    cli.add_option("--frames", o.frames, "Stop after N frames and exit 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--scene", o.scene,
                   "Start directly in a scene (name or build index), without the start-up sequence");
    cli.add_option("--data-dir", o.dataDir, "Folder for progress, settings and the log "
                                            "(default: $XDG_DATA_HOME/emberfrost)");
    cli.add_option("--content", o.contentDir, "Folder of the game's content")->check(CLI::ExistingDirectory);
    // The field is optional, so a seed of 0 can be told apart from no seed at all.
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--log-level", o.logLevel, "Lowest level shown on the console")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    cli.add_option("--record", o.recordFile, "Record the input to an input script (runs at 1/60 s per frame)");
    cli.add_option("--replay", o.replayFile, "Play an input script")->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of the last frame (with --frames)");
    cli.add_flag("--whole-level", o.wholeLevel,
                 "Headless screenshots show the whole scene, without the on-screen canvases");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
    // The check applies to values that are given, so the empty default still stands for no choice.
    cli.add_option("--receiver", o.receiver,
                   "Host message receiver: native, web or pc (rewards then come only from the host, "
                   "unless --simulated-rewards)")
        ->check(CLI::IsMember({"native", "web", "pc"}));
    cli.add_flag("--simulated-rewards", o.simulatedRewards, "Grant rewarded adverts at once");
    cli.add_option("--language", o.language, "Language shown: zh or en (default: the setting, else the system locale)")
        ->check(CLI::IsMember({"zh", "en"}));
    cli.add_option("--server", o.server, "Room service address HOST:PORT");
    cli.add_flag("--host-lan", o.hostLan, "Serve the embedded room service on all interfaces");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or error text and returns its code, which is 0 for --help. Callers must
        // therefore test whether a code is present, not whether it is non-zero.
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace ef::app
