/*
 * Reads the player-facing texts from JSON and looks them up by key and language. load() hands the
 * file to parse(), which checks that the keys cover the listed languages, so a lookup in a parsed
 * table fails only for an unknown key or language. The language chosen with setLanguage() serves
 * lookups that name none. One table at a time is the current one, shared through a pointer that
 * does not own it.
 */
#include "engine/ui/string_table.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/content_paths.h"
#include "engine/core/log.h"

namespace ef {
namespace {
// Not owned: a table set here must stay alive until another one, or null, replaces it.
StringTable* g_current = nullptr;
}

StringTable StringTable::parse(const nlohmann::json& file, std::string_view where) {
    content::checkHeader(file, "strings");
    StringTable table;
    const nlohmann::json& languages = content::array(file, "languages", where);
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (!languages[i].is_string()) content::fail(content::child(content::child(where, "languages"), i), "not a string");
        table.languages_.push_back(languages[i].get<std::string>());
    }
    if (table.languages_.empty()) content::fail(content::child(where, "languages"), "names no language");
    // The order in the file matters: the first language listed is the default.
    table.language_ = table.languages_.front();
    const nlohmann::json& strings = content::member(file, "strings", where);
    if (!strings.is_object()) content::fail(content::child(where, "strings"), "not an object");
    for (const auto& [key, entry] : strings.items()) {
        const std::string at = content::child(content::child(where, "strings"), key);
        if (!entry.is_object()) content::fail(at, "not an object of languages");
        auto& texts = table.entries_[key];
        for (const std::string& language : table.languages_) texts[language] = content::string(entry, language, at);
        // The listed languages were all found above, so a different count means extra ones. With
        // zh and en listed, an entry holding zh, en and fr has size 3 against 2 and fails.
        if (entry.size() != table.languages_.size()) content::fail(at, "has an entry in a language the table does not name");
    }
    return table;
}

StringTable StringTable::load(std::string_view contentPath) {
    return parse(ContentPaths::readJson(contentPath), contentPath);
}

StringTable& StringTable::current() {
    // Gives callers a usable table before one is set; it answers a key with the key itself.
    static StringTable empty;
    return g_current ? *g_current : empty;
}
void StringTable::setCurrent(StringTable* table) { g_current = table; }

bool StringTable::hasLanguage(std::string_view language) const {
    return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

void StringTable::setLanguage(std::string_view language) {
    // Throws before anything changes, so the previous language stays in force.
    if (!hasLanguage(language)) throw std::invalid_argument("the string table has no language \"" + std::string(language) + "\"");
    language_ = language;
}

std::vector<std::string> StringTable::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
}

std::string StringTable::text(std::string_view key) const { return text(key, language_); }

std::string StringTable::text(std::string_view key, std::string_view language) const {
    if (auto entry = entries_.find(key); entry != entries_.end())
        if (auto t = entry->second.find(language); t != entry->second.end()) return t->second;
    // Warnings are remembered by key alone, so a key missing in two languages is logged only for
    // the first one asked.
    if (warned_.insert(std::string(key)).second)
        log::warning("no text for \"" + std::string(key) + "\" in \"" + std::string(language) + "\"", "ui");
    return std::string(key);
}

std::string StringTable::format(std::string_view key, Fields fields) const {
    std::string out = text(key);
    for (const auto& [name, value] : fields) {
        const std::string field = "{" + std::string(name) + "}";
        // The search resumes after the inserted value, so a value containing its own field does
        // not loop. Fields are filled in the order given, so a later one also matches inside
        // earlier values: with a = "{b}" and then b = "x", "{a}" becomes "x".
        for (std::size_t at = out.find(field); at != std::string::npos; at = out.find(field, at + value.size()))
            out.replace(at, field.size(), value);
    }
    return out;
}

}  // namespace ef
