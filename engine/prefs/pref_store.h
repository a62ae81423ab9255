#pragma once
// A persistent key-value store of integers and strings, kept as a flat JSON
// object in one file (DATA/prefs.json for progress, DATA/settings.json for the
// settings of the publisher framework and the online service).
//
// - A missing file is a first start: the store begins empty.
// - A file that cannot be read, is larger than kFileLimit, or is not a flat object of 32-bit integers and
//   strings (a fractional or too large number counts as damage) is moved aside
//   to "<file>.corrupt-<UTC time>", a warning names both files, and the store
//   begins empty. Should moving it aside fail, the store never writes over it:
//   save() then fails with an error.
// - save() writes "<file>.tmp", syncs it and renames it over the file; a store
//   without changes since it was read or saved writes nothing.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace ef {

class PrefStore {
public:
    static constexpr const char* kPrefsFileName = "prefs.json";
    static constexpr const char* kSettingsFileName = "settings.json";
    // A store holds a few hundred short keys; anything far larger is damage.
    static constexpr std::uintmax_t kFileLimit = 1u << 20;

    // A store kept in memory only (save() keeps nothing and says so once).
    PrefStore() = default;
    explicit PrefStore(std::filesystem::path file);

    // The progress store (prefs.json) and the settings store (settings.json) of
    // the process, set by the application. Unset, each is a memory-only store.
    static PrefStore& current();
    static void setCurrent(PrefStore* store);
    static PrefStore& settings();
    static void setSettings(PrefStore* store);

    // Reading a key that is absent or holds the other type gives the fallback.
    int getInt(std::string_view key, int fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);

    // Writes the store if it changed; false (and an error in the log) on failure.
    bool save();

    const std::filesystem::path& file() const { return file_; }
    bool changed() const { return changed_; }
    // Where a damaged file was moved when the store was read (empty: it was not).
    const std::filesystem::path& movedAsideTo() const { return movedAsideTo_; }
    // How many saves have failed so far.
    int failedSaves() const { return failedSaves_; }

private:
    using Value = std::variant<int, std::string>;
    void load();
    void set(std::string_view key, Value value);
    static bool writable(std::string_view key, const Value& value);
    void moveAside(const std::string& reason);
    bool write();

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool changed_ = false;
    bool frozen_ = false;  // the file could neither be read nor moved aside: never overwrite it
    bool warnedMemoryOnly_ = false;
    std::filesystem::path movedAsideTo_;
    int failedSaves_ = 0;
};

}  // namespace ef
