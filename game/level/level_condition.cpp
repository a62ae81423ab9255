/*
 * Turns one line of condition text into a predicate over LevelState. The text is split into words,
 * a leading "not" is taken off, and the rest is tried first as a comparison and then as a flag.
 * The lookup helpers answer unknown words with an empty function or null, which
 * compileLevelCondition turns into an exception. Bad text therefore fails when it is compiled, and
 * the finished predicate only reads the state it is given.
 */
#include "game/level/level_condition.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ef::game {
namespace {

// Splits at spaces only, so a tab stays inside its word. Runs of spaces produce no empty words: "
// fire  x" gives "fire" and "x".
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        // Trailing spaces bring the loop here with start at the end of the text; the test keeps an
        // empty word out.
        if (i > start) out.emplace_back(text.substr(start, i - start));
    }
    return out;
}

using Pick = const CharacterState& (*)(const LevelState&);

// The lambdas capture nothing, which lets them convert to the plain function pointer Pick.
// "active" is resolved each time the condition is evaluated, so it follows a swap of characters.
Pick character(const std::string& who) {
    if (who == "fire") return [](const LevelState& s) -> const CharacterState& { return s.fire; };
    if (who == "ice") return [](const LevelState& s) -> const CharacterState& { return s.ice; };
    if (who == "active") return [](const LevelState& s) -> const CharacterState& { return s.active(); };
    return nullptr;
}

std::function<bool(float, float)> comparison(const std::string& op) {
    if (op == "<") return [](float a, float b) { return a < b; };
    if (op == "<=") return [](float a, float b) { return a <= b; };
    if (op == ">") return [](float a, float b) { return a > b; };
    if (op == ">=") return [](float a, float b) { return a >= b; };
    if (op == "=") return [](float a, float b) { return a == b; };
    if (op == "!=") return [](float a, float b) { return a != b; };
    return nullptr;
}

// std::stof stops at the first character it cannot use, so the whole word must have been consumed:
// "12.5x" uses 4 of 5 characters and is refused. Words that stof itself rejects, or that are out
// of range, end in the same message.
float number(const std::string& text, std::string_view condition) {
    try {
        std::size_t used = 0;
        const float v = std::stof(text, &used);
        if (used == text.size()) return v;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("\"" + std::string(condition) + "\": expected a number, got \"" + text + "\"");
}

using Measure = std::function<float(const LevelState&)>;

Measure measure(const std::vector<std::string>& w) {
    if (w.size() == 1 && w[0] == "diamonds") return [](const LevelState& s) { return float(s.diamondsLeft); };
    if (w.size() == 1 && w[0] == "deaths") return [](const LevelState& s) { return float(s.deaths); };
    if (w.size() == 2 && (w[1] == "x" || w[1] == "y"))
        if (Pick pick = character(w[0])) {
            const bool x = w[1] == "x";
            return [pick, x](const LevelState& s) { return x ? pick(s).position.x : pick(s).position.y; };
        }
    return nullptr;
}

LevelCondition flag(const std::vector<std::string>& w) {
    if (w.size() == 1 && w[0] == "won") return [](const LevelState& s) { return s.won; };
    if (w.empty() || w.size() > 2) return nullptr;
    // A lone flag word speaks of the active character: "grounded" is read as "active grounded".
    const Pick pick = character(w.size() == 2 ? w[0] : "active");
    if (!pick) return nullptr;
    const std::string& what = w.back();
    if (what == "grounded") return [pick](const LevelState& s) { return pick(s).grounded; };
    if (what == "dead") return [pick](const LevelState& s) { return pick(s).dead; };
    if (what == "door") return [pick](const LevelState& s) { return pick(s).inDoor; };
    return nullptr;
}

}  // namespace

LevelCondition compileLevelCondition(std::string_view text) {
    std::vector<std::string> w = words(text);
    const bool negated = !w.empty() && w[0] == "not";
    if (negated) w.erase(w.begin());
    LevelCondition test;
    if (w.size() >= 2) {
        // The operator is sought in the second-to-last word. "fire x > 12.5" has four words, so
        // the subject is "fire x", the operator ">" and the value 12.5. If no operator stands
        // there, the text falls through to flag().
        if (auto compare = comparison(w[w.size() - 2])) {
            const std::vector<std::string> subject(w.begin(), w.end() - 2);
            Measure m = measure(subject);
            if (!m) throw std::invalid_argument("\"" + std::string(text) + "\": nothing to compare called \"" +
                                                (subject.empty() ? std::string() : subject[0]) + "...\"");
            const float value = number(w.back(), text);
            test = [m, compare, value](const LevelState& s) { return compare(m(s), value); };
        }
    }
    if (!test) test = flag(w);
    if (!test) throw std::invalid_argument("\"" + std::string(text) + "\" is no level condition");
    if (!negated) return test;
    return [test](const LevelState& s) { return !test(s); };
}

}  // namespace ef::game
