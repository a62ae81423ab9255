#pragma once
// Reads a whole file as text, refusing what is not a regular file or is larger
// than a limit, so a loader can report a bad path in its own words instead of
// failing inside the stream library or reading without bound.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace ef {

struct FileTextError {
    std::string reason;  // "is a directory", "is larger than 1048576 bytes", ...
};

using FileText = std::variant<std::string, FileTextError>;

// Files loaded as content: scenes, templates, looks, sounds, animations.
inline constexpr std::uintmax_t kContentFileLimit = 64u << 20;

FileText readFileText(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace ef
