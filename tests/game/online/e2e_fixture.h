#pragma once
// Game processes and a room service process on 127.0.0.1, for end-to-end
// tests of online play: each child's output goes to a file the test reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"

namespace ef::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// How many times `text` stands in `log`.
inline int count(const std::string& log, const std::string& text) {
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

class OnlineEndToEnd : public ::testing::Test {
protected:
    OnlineEndToEnd() : dir(fs::temp_directory_path() / ("ef-online-e2e-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~OnlineEndToEnd() override { fs::remove_all(dir); }

    // A game started in `scene`, playing the input script e2e/NAME.script.
    std::unique_ptr<Process> game(const std::string& name, const std::string& port, const std::string& scene) {
        fs::create_directories(dir / name);
        return std::make_unique<Process>(
            std::vector<std::string>{EF_GAME_BIN, "--headless", "--realtime", "--scene", scene, "--server",
                                     "127.0.0.1:" + port, "--data-dir", (dir / name).string(), "--replay",
                                     std::string(EF_TEST_DATA_DIR) + "/e2e/" + name + ".script"},
            dir / (name + ".out"));
    }
    // A room service process on `port` ("0": a free one); its port once it serves.
    std::unique_ptr<Process> server(std::string& port, const std::string& name = "server") {
        auto p = std::make_unique<Process>(
            std::vector<std::string>{EF_SERVER_BIN, "--port", port, "--stats-interval", "0"}, dir / (name + ".out"));
        if (!p->waitFor("serving on 127.0.0.1:", Clock::now() + seconds(10))) return p;
        std::smatch m;
        const std::string out = p->output();
        if (std::regex_search(out, m, std::regex("serving on 127\\.0\\.0\\.1:([0-9]+)"))) port = m[1].str();
        return p;
    }
    fs::path dir;
};

}  // namespace ef::test
