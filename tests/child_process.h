#pragma once
// A child process for tests that start real executables (the room service,
// the game): its standard output and error go to a file the test reads.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace ef::test {

// A child process whose standard output and error go to a file.
class Process {
public:
    using Clock = std::chrono::steady_clock;

    Process(std::vector<std::string> args, std::filesystem::path output) : output_(std::move(output)) {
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

    std::filesystem::path output_;
    pid_t pid_ = -1;
    int code_ = -1;
};

}  // namespace ef::test
