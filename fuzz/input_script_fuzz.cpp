// Fuzzes the input-script parser; the input is a script. The parser may only
// refuse with std::runtime_error, and every event it accepts must format to a
// line that reads back as the same event (formatting it again gives the same line).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ef::InputScript script;
    try {
        script = ef::parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.replay");
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const ef::ScriptEvent& e : script.events) {
        const std::string line = ef::formatScriptEvent(e);
        ef::InputScript again;
        try {
            again = ef::parseInputScript(line, "again.replay");
        } catch (const std::runtime_error& error) {
            std::fprintf(stderr, "formatted line is refused: %s\n  %s\n", line.c_str(), error.what());
            std::abort();
        }
        if (again.events.size() != 1 || ef::formatScriptEvent(again.events.front()) != line) {
            std::fprintf(stderr, "formatted line reads back differently: %s\n", line.c_str());
            std::abort();
        }
    }
    return 0;
}
