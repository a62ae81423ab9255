#pragma once
// Command line of the game executable.
#include <optional>
#include <string>

namespace ef::app {

struct Options {
    bool headless = false;
    bool realtime = false;         // headless frames paced in real time
    int frameRate = 60;            // headless frames (and scripts in a window) last 1/frameRate s
    long frames = -1;              // stop after this many frames (exit 0); -1: no limit
    std::string scene;             // developer start: a scene name or build index
    std::string dataDir;           // empty: the default data folder
    std::string contentDir;        // where content/ is
    std::optional<unsigned long long> seed;
    std::string logLevel = "info";
    std::string recordFile;
    std::string replayFile;
    std::string screenshotFile;
    bool wholeLevel = false;       // the screenshot frames the whole scene, without the on-screen canvases
    bool fullscreen = false;
    std::string receiver;          // native | web | pc; empty: the build's default
    bool simulatedRewards = false;
    std::string language;          // zh | en; empty: the setting, else the system locale
    std::string server;            // HOST:PORT of the room service; empty: settings or embedded
    bool hostLan = false;
};

// Parses argv; returns an exit code when the program should end now (--help,
// bad flags), otherwise nothing.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace ef::app
