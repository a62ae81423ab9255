#pragma once
// The player-facing texts: one table of keys, each with an entry in every
// language of the table, read from a content file (content/strings.json):
//
//   {"format": "strings", "version": 1, "languages": ["zh", "en"],
//    "strings": {"menu.play": {"zh": "开始游戏", "en": "Play"}, ...}}
//
// Entries may hold named fields written "{name}", filled in by format().
// A key the table lacks reads as the key itself (and warns once), so a
// missing entry shows on screen instead of vanishing. Main thread only.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ef {

class StringTable {
public:
    static constexpr const char* kFileName = "strings.json";  // in the content folder
    using Fields = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    StringTable() = default;
    // Throws ContentError (naming `where`) unless every key has an entry in every language.
    static StringTable parse(const nlohmann::json& file, std::string_view where);
    static StringTable load(std::string_view contentPath);  // through ContentPaths

    // The table texts are taken from (an empty one until the application sets it).
    static StringTable& current();
    static void setCurrent(StringTable* table);

    const std::vector<std::string>& languages() const { return languages_; }
    bool hasLanguage(std::string_view language) const;
    // Must be one of languages(); the first one until set.
    void setLanguage(std::string_view language);
    const std::string& language() const { return language_; }

    bool has(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    std::vector<std::string> keys() const;
    // The entry of `key` in the current language, or in `language`.
    std::string text(std::string_view key) const;
    std::string text(std::string_view key, std::string_view language) const;
    // The entry with each "{name}" replaced by its value.
    std::string format(std::string_view key, Fields fields) const;

private:
    std::vector<std::string> languages_;
    std::string language_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> entries_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace ef
