#pragma once
// Loads looks by content-relative path and keeps them for the process. A look
// that fails to load is reported once (logged error naming the file and the
// problem) and then drawn as a magenta placeholder.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/look.h"

namespace ef {

class LookLibrary {
public:
    explicit LookLibrary(std::string contentRoot) : root_(std::move(contentRoot)) {}

    const std::string& contentRoot() const { return root_; }
    void setContentRoot(std::string root) { root_ = std::move(root); }

    // Reads and parses `path` (relative to the content root); throws LookError.
    Look load(std::string_view path) const;
    // The cached look, loading it on first use; the placeholder when it fails.
    const Look& get(std::string_view path);
    // Whether `path` was tried and failed.
    bool failed(std::string_view path) const;

    static const Look& placeholder();

private:
    std::string root_;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<Look>, Hash, std::equal_to<>> looks_;  // null: failed
};

}  // namespace ef
