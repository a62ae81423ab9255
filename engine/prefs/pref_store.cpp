/*
 * Loads a JSON file into a map of integers and strings, serves reads and writes from that map, and
 * replaces the file as a whole on save(). Setters mark the store as changed only when a value
 * really differs, and save() relies on that mark to skip needless writes. Loading is all or
 * nothing: one bad entry sends the file to moveAside() and leaves the map empty. If even that
 * fails, the store is frozen and refuses to save, so the unread file survives.
 */
#include "engine/prefs/pref_store.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace ef {
namespace {
// Plain pointers that own nothing: a store set here has to outlive its use or be replaced by null
// first.
PrefStore* g_current = nullptr;
PrefStore* g_settings = nullptr;

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string errnoText() { return std::strerror(errno); }

// Writes all of `data` to `path` and syncs it to the device.
bool writeSynced(const std::filesystem::path& path, const std::string& data, std::string& error) {
    // O_TRUNC discards whatever an interrupted save left in the file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path.string() + ": " + errnoText();
        return false;
    }
    std::size_t done = 0;
    // write() may take only part of the data, so the loop goes on from `done`; a call interrupted
    // by a signal is repeated.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot write " + path.string() + ": " + errnoText();
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The caller renames this file over the real one. Without the sync, a crash could leave the
    // new name pointing at missing data.
    if (::fsync(fd) != 0) {
        error = "cannot sync " + path.string() + ": " + errnoText();
        ::close(fd);
        return false;
    }
    // Some file systems report a failed write only on close.
    if (::close(fd) != 0) {
        error = "cannot close " + path.string() + ": " + errnoText();
        return false;
    }
    return true;
}

// Makes a rename inside `dir` durable; failure here loses nothing already renamed.
// In a browser the page's file system is in memory: durable is its IndexedDB copy.
void syncDirectory(const std::filesystem::path& dir) {
#ifdef __EMSCRIPTEN__
    // The copy runs asynchronously: this returns before it is finished, and a failure reaches the
    // browser console but not the caller.
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.error("emberfrost: cannot store the data folder: " + err);
        });
    });
#else
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}
}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

PrefStore& PrefStore::current() {
    // Values written to this fallback stay in it; they don't move to a store that is set later.
    static PrefStore memoryOnly;
    return g_current ? *g_current : memoryOnly;
}
void PrefStore::setCurrent(PrefStore* store) { g_current = store; }

PrefStore& PrefStore::settings() {
    static PrefStore memoryOnly;
    return g_settings ? *g_settings : memoryOnly;
}
void PrefStore::setSettings(PrefStore* store) { g_settings = store; }

void PrefStore::load() {
    std::error_code ec;
    // Only a file known to be missing counts as a first start. Other status errors go on to the
    // read, whose failure is handled below.
    if (std::filesystem::status(file_, ec).type() == std::filesystem::file_type::not_found) return;  // first start
    FileText text = readFileText(file_, kFileLimit);
    if (auto* error = std::get_if<FileTextError>(&text)) {
        moveAside(error->reason);
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(std::get<std::string>(text), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        moveAside(doc.is_discarded() ? "is not valid JSON" : "is not a JSON object");
        return;
    }
    // Filled separately, so a bad entry halfway leaves values_ empty instead of partly loaded.
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, v] : doc.items()) {
        if (v.is_string()) {
            values.emplace(key, v.get<std::string>());
        } else if (v.is_number_integer() && !v.is_number_unsigned() &&
                   v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   v.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            values.emplace(key, static_cast<int>(v.get<std::int64_t>()));
        } else if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
            values.emplace(key, static_cast<int>(v.get<std::uint64_t>()));
        } else {
            moveAside("has a value that is neither a 32-bit integer nor a string at \"" + key + "\"");
            return;
        }
    }
    values_ = std::move(values);
}

void PrefStore::moveAside(const std::string& reason) {
    std::filesystem::path aside;
    std::error_code ec;
    const std::string base = file_.string() + ".corrupt-" + utcStamp();
    aside = base;
    // A rename would replace an existing file, so a second damaged file within the same second
    // gets the suffix "-1".
    for (int i = 1; std::filesystem::exists(aside, ec); ++i) aside = base + "-" + std::to_string(i);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        frozen_ = true;
        log::error(file_.string() + " " + reason + " and cannot be moved aside to " + aside.string() + " (" +
                       ec.message() + "); starting with an empty store that will not be saved over it",
                   "prefs");
        return;
    }
    movedAsideTo_ = aside;
    syncDirectory(file_.parent_path());
    log::warning(file_.string() + " " + reason + "; moved aside to " + aside.string() +
                     "; starting with an empty store",
                 "prefs");
}

int PrefStore::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null when the key holds the other type.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

void PrefStore::set(std::string_view key, Value value) {
    if (!writable(key, value)) return;
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Storing an equal value leaves the store unchanged, so it causes no write. The integer 1
        // and the string "1" differ.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    changed_ = true;
}

void PrefStore::setInt(std::string_view key, int value) { set(key, value); }
void PrefStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

// A key or text the file cannot hold (not UTF-8) is refused; the store and the file keep what they had.
bool PrefStore::writable(std::string_view key, const Value& value) {
    // dump() throws on text that is not UTF-8. Trying the entry alone here keeps such text out of
    // values_, where it would make the dump of the whole store in write() throw.
    try {
        nlohmann::json entry = nlohmann::json::object();
        std::visit([&](const auto& v) { entry[std::string(key)] = v; }, value);
        (void)entry.dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        log::error("preference " + std::string(key) + " refused: its text is not UTF-8", "prefs");
        return false;
    }
}
bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed_ = true;
}

// changed_ is cleared only after a successful write, so a failed save is tried again by the next
// call. A memory-only store reports success but stays marked as changed.
bool PrefStore::save() {
    if (!changed_) return true;
    if (file_.empty()) {
        if (!warnedMemoryOnly_) log::warning("no data folder set: preferences are kept in memory only", "prefs");
        warnedMemoryOnly_ = true;
        return true;
    }
    if (frozen_) {
        log::error("not saving " + file_.string() + ": it could not be read or moved aside", "prefs");
        ++failedSaves_;
        return false;
    }
    if (!write()) {
        ++failedSaves_;
        return false;
    }
    changed_ = false;
    return true;
}

bool PrefStore::write() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_) std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    std::error_code ec;
    // A bare file name has no parent path, and creating an empty path would fail.
    const std::filesystem::path dir = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        log::error("cannot create " + dir.string() + ": " + ec.message(), "prefs");
        return false;
    }
    // The temporary file lies beside the target, so the rename stays within one file system and
    // swaps the content in one step. Until then the old file is intact.
    const std::filesystem::path tmp = file_.string() + ".tmp";
    std::string error;
    if (!writeSynced(tmp, doc.dump(2) + "\n", error)) {
        log::error(error, "prefs");
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        log::error("cannot replace " + file_.string() + ": " + ec.message(), "prefs");
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // Syncing the file covered its content; the new name is an entry of the directory, which needs
    // its own sync.
    syncDirectory(dir);
    return true;
}

}  // namespace ef
