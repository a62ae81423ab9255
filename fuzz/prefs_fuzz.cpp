// Fuzzes reading the preference file; the input is the file. A file the store
// refuses must be moved aside byte for byte; a file it accepts must save to a
// file it reads back and saves again unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"

namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A save that writes even when nothing changed.
std::string forcedSave(ef::PrefStore& store) {
    store.setInt("\x01fuzz", 0);
    store.deleteKey("\x01fuzz");
    if (!store.save()) std::abort();
    return readFile(store.file());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        ef::log::configure(ef::log::Level::Error, "");
        std::string pattern = (fs::temp_directory_path() / "ef-prefs-fuzz-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()));
    }();
    const fs::path file = dir / "prefs.json";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input;

    ef::PrefStore store(file);
    if (!fs::exists(file)) {
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (readFile(e.path()) != input) std::abort();  // the refused file was changed
            fs::remove(e.path());
            ++aside;
        }
        if (aside != 1) std::abort();
        return 0;
    }
    const std::string once = forcedSave(store);
    ef::PrefStore again(file);
    if (!fs::exists(file) || forcedSave(again) != once) std::abort();
    return 0;
}
