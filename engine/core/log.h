#pragma once
// The runtime log. Messages are kept byte for byte (leading and trailing spaces
// included); level, tag and timestamp stand outside the message.
#include <string>
#include <string_view>
#include <vector>

namespace ef::log {

enum class Level { Info, Warning, Error };

void info(std::string_view message, std::string_view tag = "game");
void warning(std::string_view message, std::string_view tag = "game");
void error(std::string_view message, std::string_view tag = "game");
void write(Level level, std::string_view message, std::string_view tag);

// Console output at `minimum` and above; call again to change the level.
// `filePath` empty: no log file.
void configure(Level minimum, const std::string& filePath);
bool parseLevel(std::string_view text, Level& out);  // "info", "warning", "error"

struct Line {
    Level level;
    std::string tag;
    std::string message;
};

// Records every line written while it lives (tests compare messages exactly).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    bool contains(std::string_view message) const;
    int count(std::string_view message) const;
    void clear();
};

}  // namespace ef::log
