#pragma once
// Game processes and a room service process on 127.0.0.1, for end-to-end
// tests of online play: each child's output goes to a file the test reads.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ef::test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// A child process whose standard output and error go to a file.
class Process {
public:
    Process(std::vector<std::string> args, fs::path output) : output_(std::move(output)) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return pid_ > 0; }
    std::string output() const {
        std::ifstream in(output_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Waits until the output holds `text`; false at the deadline or when the process has ended.
    bool waitFor(const std::string& text, Clock::time_point deadline) {
        for (;;) {
            if (output().find(text) != std::string::npos) return true;
            if (exited()) return output().find(text) != std::string::npos;
            if (Clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The exit code; -1 when it did not end by the deadline (it is stopped then).
    int wait(Clock::time_point deadline) {
        while (Clock::now() < deadline)
            if (exited()) return code_;
            else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop();
        return -1;
    }
    void signal(int number) {
        if (!exited()) kill(pid_, number);
    }
    void stop() {
        if (pid_ <= 0 || exited()) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && !exited(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!exited()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    bool exited() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
        return true;
    }

    fs::path output_;
    pid_t pid_ = -1;
    int code_ = -1;
};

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
