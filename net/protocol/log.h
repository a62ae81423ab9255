#pragma once
// Logging of the room service. net/ writes through a sink so that it needs no
// logging library; the game routes it to its own log, the server to spdlog.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace ef::net {

// Verbosity: errors only = 0, informational = 1, full = 2.
enum class LogLevel { Error = 0, Info = 1, Debug = 2 };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Writes to stderr; the sink used when none is given.
void stderrSink(LogLevel level, std::string_view message);

class Logger {
public:
    explicit Logger(LogSink sink = {}, LogLevel level = LogLevel::Info);

    void setSink(LogSink sink);
    void setLevel(LogLevel level) { level_ = level; }
    LogLevel level() const { return level_; }
    bool enabled(LogLevel level) const { return level <= level_; }

    template <class... Parts>
    void write(LogLevel level, const Parts&... parts) const {
        if (!enabled(level)) return;
        std::ostringstream out;
        (out << ... << parts);
        sink_(level, out.str());
    }
    template <class... Parts> void error(const Parts&... p) const { write(LogLevel::Error, p...); }
    template <class... Parts> void info(const Parts&... p) const { write(LogLevel::Info, p...); }
    template <class... Parts> void debug(const Parts&... p) const { write(LogLevel::Debug, p...); }

private:
    LogSink sink_;
    LogLevel level_;
};

bool parseLogLevel(std::string_view text, LogLevel& out);  // "error", "info", "debug"

}  // namespace ef::net
