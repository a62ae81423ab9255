#pragma once
// Loads looks by content-relative path (through ContentPaths) and keeps them
// for the process. A look that fails to load is reported once (logged error
// naming the file and the problem) and then drawn as a magenta placeholder.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/look.h"

namespace ef {

class LookLibrary {
public:
    // Reads and parses `path`; throws LookError.
    static Look load(std::string_view path);
    // The cached look, loading it on first use; the placeholder when it fails.
    const Look& get(std::string_view path);
    // Whether `path` was tried and failed.
    bool failed(std::string_view path) const;

    static const Look& placeholder();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<Look>, Hash, std::equal_to<>> looks_;  // null: failed
};

}  // namespace ef
