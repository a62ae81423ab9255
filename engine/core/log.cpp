/*
 * Sends each log line to a console logger on stderr, to an optional file, and to an in-memory list
 * while a capture is alive. Lines go through write(), which takes the one mutex guarding the
 * shared state, so sinks and list see them in the same order. The console is built on first use,
 * so logging works before configure() has run. Code that holds the mutex must not call write(),
 * because std::mutex is not recursive.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace ef::log {
namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<Line> captured;
    int captures = 0;
    Level minimum = Level::Info;
};

State& state() {
    static State s;
    return s;
}

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> makeConsole() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("emberfrost", sink);
    logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    return logger;
}

}  // namespace

void configure(Level minimum, const std::string& filePath) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.minimum = minimum;
    if (!s.console) s.console = makeConsole();
    s.console->set_level(toSpd(minimum));
    // Dropped first, so each call replaces the file: an empty path, or one that cannot be opened,
    // leaves file logging off.
    s.file.reset();
    if (!filePath.empty()) {
        try {
            // false appends to an existing file instead of truncating it.
            auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(filePath, false);
            s.file = std::make_shared<spdlog::logger>("emberfrost-file", sink);
            s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
            // The file takes info and above whatever minimum the console has, and flushes after
            // every line.
            s.file->set_level(spdlog::level::info);
            s.file->flush_on(spdlog::level::info);
        } catch (const spdlog::spdlog_ex& e) {
            // Goes straight to the console logger: the lock is held here, and write() would take
            // it again.
            s.console->warn("[log] cannot open log file {}: {}", filePath, e.what());
        }
    }
}

bool parseLevel(std::string_view text, Level& out) {
    if (text == "info") out = Level::Info;
    else if (text == "warning" || text == "warn") out = Level::Warning;
    else if (text == "error") out = Level::Error;
    else return false;
    return true;
}

void write(Level level, std::string_view message, std::string_view tag) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.console) s.console = makeConsole();
    // The message is an argument, not the format string, so braces in it are printed as they are.
    s.console->log(toSpd(level), "[{}] {}", tag, message);
    if (s.file) s.file->log(toSpd(level), "[{}] {}", tag, message);
    if (s.captures > 0) s.captured.push_back({level, std::string(tag), std::string(message)});
}

void info(std::string_view message, std::string_view tag) { write(Level::Info, message, tag); }
void warning(std::string_view message, std::string_view tag) { write(Level::Warning, message, tag); }
void error(std::string_view message, std::string_view tag) { write(Level::Error, message, tag); }

Capture::Capture() {
    std::lock_guard lock(state().mutex);
    // Only the outermost capture clears the list; one made inside another also sees the lines
    // recorded before it.
    if (state().captures++ == 0) state().captured.clear();
}

Capture::~Capture() {
    std::lock_guard lock(state().mutex);
    --state().captures;
}

std::vector<Line> Capture::lines() const {
    std::lock_guard lock(state().mutex);
    return state().captured;
}

bool Capture::contains(std::string_view message) const { return count(message) > 0; }

int Capture::count(std::string_view message) const {
    std::lock_guard lock(state().mutex);
    const auto& c = state().captured;
    return static_cast<int>(std::count_if(c.begin(), c.end(), [&](const Line& l) { return l.message == message; }));
}

void Capture::clear() {
    std::lock_guard lock(state().mutex);
    state().captured.clear();
}

}  // namespace ef::log
