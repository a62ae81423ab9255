/*
 * Turns script text into a list of ScriptEvent values and writes single events back as text.
 * parseInputScript() goes line by line: it cuts comments, splits the line into words, takes seed
 * and scene lines as settings and makes one event from each other line that is not blank.
 * Malformed input ends the parse with an exception that carries the file name and line number.
 * loadInputScript() reads a file and hands its text to the same parser.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ef {
namespace {

bool separates(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && separates(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !separates(line[i])) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// The rest of the line after `count` words, as typed (inner spaces kept).
std::string restAfterWords(std::string_view line, std::size_t count) {
    // Just one separator is dropped after the last counted word, so further spaces belong to the
    // text: with count 3, "30 text Name  hi" gives " hi". The result is empty when nothing
    // follows.
    std::size_t i = 0;
    for (std::size_t w = 0; w < count; ++w) {
        while (i < line.size() && separates(line[i])) ++i;
        while (i < line.size() && !separates(line[i])) ++i;
    }
    if (i < line.size()) ++i;  // the one separator
    return std::string(line.substr(std::min(i, line.size())));
}

template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be used up, so "12x" fails, as does a number out of range for T.
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
    // stof() reports bad or out-of-range input by throwing, which becomes false here; `used`
    // rejects trailing characters, as in "1.5x".
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

InputScript parseInputScript(std::string_view text, const std::string& fileName) {
    InputScript script;
    std::string scene;
    int lineNo = 0;
    std::size_t pos = 0;
    // With <= the loop also takes the empty piece after a final newline, which is skipped as
    // blank. A last line without a newline runs to the end of the text; pos then lies one past the
    // size and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Throws on each call, so code after a failed check is not reached; that is what makes *k
        // and *b valid further down.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(fileName + ":" + std::to_string(lineNo) + ": " + why);
        };
        // Comments end the line, except inside the free text of text/host lines.
        auto words = splitWords(raw);
        // Decided on the uncut line, since a # in typed text must survive: "30 text Name a#b"
        // keeps "a#b". Trailing spaces of such a line stay too.
        bool freeText = words.size() >= 2 && (words[1] == "text" || words[1] == "host");
        std::string_view line = raw;
        if (!freeText) {
            if (auto hash = raw.find('#'); hash != std::string_view::npos) line = raw.substr(0, hash);
            while (!line.empty() && separates(line.back())) line.remove_suffix(1);  // conditions end at their last word
            // Split again, or the comment's words would count: "30 quit # done" has four words
            // before the cut and the two that need(2) expects after it.
            words = splitWords(line);
        } else if (!words.empty() && words[0][0] == '#') {
            continue;
        }
        if (words.empty()) continue;
        // The seed belongs to the whole script, not to the lines after it; if it is given twice,
        // the last one stays.
        if (words[0] == "seed") {
            std::uint64_t seed = 0;
            if (words.size() != 2 || !parseNumber(words[1], seed)) fail("expected: seed NUMBER");
            script.seed = seed;
            continue;
        }
        if (words[0] == "scene") {
            if (words.size() != 2) fail("expected: scene NAME");
            // Stamped on each following event until the next scene line; it does not make an event
            // itself.
            scene = words[1];
            continue;
        }
        ScriptEvent e;
        e.scene = scene;
        e.line = lineNo;
        if (words[0] == "until") {
            if (words.size() < 2) fail("expected: until CONDITION");
            e.kind = ScriptEvent::Kind::Until;
            e.frame = 1;  // due as soon as the lines before it are
            // One word precedes the condition here, against two for expect, which has a frame
            // number first.
            e.text = restAfterWords(line, 1);
            script.events.push_back(std::move(e));
            continue;
        }
        // Frame 0 and negative frames are refused. A misspelt seed, scene or until also ends up
        // here, as its first word is not a number.
        if (!parseNumber(words[0], e.frame) || e.frame < 1) fail("expected a frame number from 1, got \"" + words[0] + "\"");
        if (words.size() < 2) fail("missing event");
        const std::string& verb = words[1];
        // n includes the frame number and the verb, so "10 pointer down 0 100 200" needs 6.
        auto need = [&](std::size_t n) {
            if (words.size() != n) fail("wrong number of words for \"" + verb + "\"");
        };
        if (verb == "key") {
            need(4);
            if (words[2] == "down") e.kind = ScriptEvent::Kind::KeyDown;
            else if (words[2] == "up") e.kind = ScriptEvent::Kind::KeyUp;
            else fail("expected key down or key up");
            auto k = keyFromName(words[3]);
            if (!k) fail("unknown key \"" + words[3] + "\"");
            e.key = *k;
        } else if (verb == "press" || verb == "release" || verb == "click") {
            need(3);
            e.kind = verb == "press" ? ScriptEvent::Kind::Press
                     : verb == "release" ? ScriptEvent::Kind::Release : ScriptEvent::Kind::Click;
            e.name = words[2];
        } else if (verb == "pointer") {
            need(6);
            e.kind = ScriptEvent::Kind::Pointer;
            if (words[2] == "down") e.phase = PointerPhase::Down;
            else if (words[2] == "move") e.phase = PointerPhase::Move;
            else if (words[2] == "up") e.phase = PointerPhase::Up;
            else fail("expected pointer down, move or up");
            if (!parseNumber(words[3], e.pointerId) || !parseFloat(words[4], e.position.x) ||
                !parseFloat(words[5], e.position.y))
                fail("expected: pointer PHASE ID X Y");
        } else if (verb == "axis") {
            need(4);
            e.kind = ScriptEvent::Kind::Axis;
            e.name = words[2];
            // Input::setAxis() stores a value for this name alone, so another name is refused here
            // instead of having no effect on the axis later.
            if (e.name != "Horizontal") fail("unknown axis \"" + e.name + "\"");
            if (!parseFloat(words[3], e.value)) fail("expected an axis value");
        } else if (verb == "button") {
            need(4);
            if (words[2] == "down") e.kind = ScriptEvent::Kind::ButtonDown;
            else if (words[2] == "up") e.kind = ScriptEvent::Kind::ButtonUp;
            else fail("expected button down or button up");
            auto b = buttonFromName(words[3]);
            if (!b) fail("unknown button \"" + words[3] + "\"");
            e.button = *b;
        } else if (verb == "text") {
            if (words.size() < 3) fail("expected: text NAME TEXT");
            e.kind = ScriptEvent::Kind::Text;
            e.name = words[2];
            // With just three words the text is empty, which is accepted.
            e.text = restAfterWords(line, 3);
        } else if (verb == "host") {
            if (words.size() < 3) fail("expected: host ENTRYPOINT ARG");
            e.kind = ScriptEvent::Kind::Host;
            e.name = words[2];
            e.text = restAfterWords(line, 3);
        } else if (verb == "quit" || verb == "probe") {
            need(2);
            e.kind = verb == "quit" ? ScriptEvent::Kind::Quit : ScriptEvent::Kind::Probe;
        } else if (verb == "expect") {
            if (words.size() < 3) fail("expected: expect CONDITION");
            e.kind = ScriptEvent::Kind::Expect;
            e.text = restAfterWords(line, 2);
        } else {
            fail("unknown event \"" + verb + "\"");
        }
        script.events.push_back(std::move(e));
    }
    return script;
}

InputScript loadInputScript(const std::string& path) {
    // Binary mode leaves line endings as they are; the parser strips a trailing \r itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read input script " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseInputScript(buffer.str(), path);
}

std::string formatScriptEvent(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    // An until line has no frame number in the syntax; the 1 set by the parser must not be written
    // out.
    if (e.kind == K::Until) return "until " + e.text;
    std::ostringstream out;
    out << e.frame << ' ';
    // Words go out in the order the parser reads them, so a change to the syntax has to be made in
    // both places.
    switch (e.kind) {
        case K::KeyDown: out << "key down " << keyName(e.key); break;
        case K::KeyUp: out << "key up " << keyName(e.key); break;
        case K::Press: out << "press " << e.name; break;
        case K::Release: out << "release " << e.name; break;
        case K::Click: out << "click " << e.name; break;
        case K::Pointer:
            out << "pointer " << (e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Move ? "move" : "up")
                << ' ' << e.pointerId << ' ' << e.position.x << ' ' << e.position.y;
            break;
        case K::Axis: out << "axis " << e.name << ' ' << e.value; break;
        case K::ButtonDown: out << "button down " << buttonName(e.button); break;
        case K::ButtonUp: out << "button up " << buttonName(e.button); break;
        case K::Text: out << "text " << e.name << ' ' << e.text; break;
        case K::Host: out << "host " << e.name << ' ' << e.text; break;
        case K::Quit: out << "quit"; break;
        case K::Until: break;
        case K::Expect: out << "expect " << e.text; break;
        case K::Probe: out << "probe"; break;
    }
    return out.str();
}

}  // namespace ef
