/*
 * Parses sound JSON into a flat list of tones with times in seconds. fromJson reads the top-level
 * values first, then the tones, then the sequence, whose tracks expand note text into further
 * tones on the same list; tones and tracks share readVoice for everything but timing. The readers
 * are handed the place they read from, so a failure can name it, and fromJson puts the source in
 * front before passing the error on.
 */
#include "engine/audio/sound_definition.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/content_paths.h"

namespace ef {

namespace {

using nlohmann::json;
namespace c = content;

std::uint64_t fingerprintOf(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ull;
    return h;
}

Wave readWave(const json& j, std::string_view where) {
    static const std::map<std::string, Wave, std::less<>> waves{
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    std::string name = c::string(j, "wave", where);
    auto it = waves.find(name);
    if (it == waves.end()) c::fail(c::child(where, "wave"), "unknown wave \"" + name + "\" (sine, square, triangle, saw, noise)");
    return it->second;
}

float nonNegative(const json& j, std::string_view key, float fallback, std::string_view where) {
    float v = c::number(j, key, fallback, where);
    // Written as a negation so that NaN, which fails the comparison, is refused as well; the range
    // checks below take the same form.
    if (!(v >= 0)) c::fail(c::child(where, key), "must not be negative");
    return v;
}

Envelope readEnvelope(const json& j, std::string_view where) {
    Envelope e;
    if (!j.contains("envelope")) return e;
    std::string ew = c::child(where, "envelope");
    const json& env = j["envelope"];
    c::onlyKeys(env, {"attack", "decay", "sustain", "release"}, ew);
    e.attack = nonNegative(env, "attack", e.attack, ew);
    e.decay = nonNegative(env, "decay", e.decay, ew);
    e.sustain = nonNegative(env, "sustain", e.sustain, ew);
    e.release = nonNegative(env, "release", e.release, ew);
    return e;
}

float readHz(const json& j, std::string_view key, std::string_view where) {
    const json& v = c::member(j, key, where);
    float hz = 0;
    // A string has to parse as a note, which also fills hz; anything else has to be a number,
    // which is read below.
    if (v.is_string() ? !noteFrequency(v.get<std::string>(), hz) : !v.is_number())
        c::fail(c::child(where, key), "expected Hz or a note name such as \"A4\"");
    if (v.is_number()) hz = v.get<float>();
    if (!(hz > 0)) c::fail(c::child(where, key), "must be above 0");
    return hz;
}

// Pitch of a tone: "freq": Hz or note, or "pitch": {"from", "to", "curve"}.
void readPitch(const json& j, Tone& t, std::string_view where) {
    if (j.contains("freq")) {
        // Equal ends mean a steady pitch. "freq" is looked at first, so a "pitch" beside it is not
        // read; with neither, Tone's 440 Hz stays.
        t.fromHz = t.toHz = readHz(j, "freq", where);
        return;
    }
    if (!j.contains("pitch")) return;
    std::string pw = c::child(where, "pitch");
    const json& p = j["pitch"];
    c::onlyKeys(p, {"from", "to", "curve"}, pw);
    t.fromHz = readHz(p, "from", pw);
    t.toHz = p.contains("to") ? readHz(p, "to", pw) : t.fromHz;
    std::string curve = p.contains("curve") ? c::string(p, "curve", pw) : "exp";
    if (curve != "exp" && curve != "linear") c::fail(c::child(pw, "curve"), "expected \"exp\" or \"linear\"");
    t.exponentialSweep = curve == "exp";
}

// What tones and tracks share: wave, pitch, volume, duty, filters, envelope.
Tone readVoice(const json& j, std::string_view where) {
    Tone t;
    t.wave = readWave(j, where);
    readPitch(j, t, where);
    t.volume = nonNegative(j, "volume", 1, where);
    t.duty = c::number(j, "duty", 0.5f, where);
    if (!(t.duty > 0 && t.duty < 1)) c::fail(c::child(where, "duty"), "must be between 0 and 1");
    t.lowpassHz = nonNegative(j, "lowpass", 0, where);
    t.highpassHz = nonNegative(j, "highpass", 0, where);
    t.envelope = readEnvelope(j, where);
    return t;
}

Tone readTone(const json& j, const std::string& where) {
    c::onlyKeys(j, {"wave", "start", "duration", "freq", "pitch", "volume", "duty", "lowpass", "highpass", "envelope"}, where);
    Tone t = readVoice(j, where);
    t.start = nonNegative(j, "start", 0, where);
    t.duration = nonNegative(j, "duration", 0, where);
    return t;
}

// One track of a sequence: whitespace-separated tokens, each a note ("C4",
// "F#3"), a chord ("C4+E4+G4"), "x" (the track's own pitch) or "r" (rest),
// optionally ":steps"; "|" marks bars and is skipped. Returns its length in beats.
float readTrack(const json& j, float secondsPerBeat, std::vector<Tone>& out, const std::string& where) {
    c::onlyKeys(j, {"wave", "freq", "pitch", "volume", "duty", "lowpass", "highpass", "envelope", "notes", "step", "gate", "start"},
                where);
    Tone voice = readVoice(j, where);
    // Beats per step, by which a token's ":steps" is multiplied: with a step of 0.5, "C4:2" lasts
    // 1 beat.
    float step = c::number(j, "step", 1, where);
    if (!(step > 0)) c::fail(c::child(where, "step"), "must be above 0");
    // The share of a note's time that is held before its release; the next token still starts
    // after the full time.
    float gate = c::number(j, "gate", 0.9f, where);
    if (!(gate > 0 && gate <= 1)) c::fail(c::child(where, "gate"), "must be within 0 (exclusive) and 1");
    float beat = nonNegative(j, "start", 0, where);
    std::string notes = c::string(j, "notes", where);
    std::string nw = c::child(where, "notes");
    std::size_t pos = 0;
    // After the last token pos may be npos, which makes this search fail and ends the loop.
    while ((pos = notes.find_first_not_of(" \t\n|", pos)) != std::string::npos) {
        std::size_t end = notes.find_first_of(" \t\n|", pos);
        std::string token = notes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end;
        float steps = 1;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            char* rest = nullptr;
            std::string count = token.substr(colon + 1);
            steps = std::strtof(count.c_str(), &rest);
            // strtof stops at the first character it cannot use, so nothing may be left over:
            // "C4:2x" is refused, not read as 2.
            if (count.empty() || *rest != '\0' || !(steps > 0)) c::fail(nw, "bad length in \"" + token + "\"");
            token.resize(colon);
        }
        float beats = steps * step;
        if (token != "r") {
            std::size_t from = 0;
            do {
                std::size_t plus = token.find('+', from);
                std::string name = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                // npos ends the loop after the last name. After a trailing plus, from equals the
                // token's length, and the empty name is refused as a note.
                from = plus == std::string::npos ? plus : plus + 1;
                Tone t = voice;
                // "x" keeps the track's pitch with its sweep, whereas a note name sets both ends
                // and so plays steady.
                if (name != "x") {
                    if (!noteFrequency(name, t.fromHz)) c::fail(nw, "\"" + name + "\" is not a note, \"x\" or \"r\"");
                    t.toHz = t.fromHz;
                }
                t.start = beat * secondsPerBeat;
                // At tempo 120 a beat is 0.5 s, so a 1-beat note with gate 0.9 is held for 0.45 s.
                t.duration = beats * gate * secondsPerBeat;
                out.push_back(t);
            } while (from != std::string::npos);
        }
        // Moved on after the whole chord, so its notes share one start; a rest adds no tone but
        // still takes its time here.
        beat += beats;
    }
    return beat;
}

void readSequence(const json& j, SoundDefinition& def, const std::string& where) {
    c::onlyKeys(j, {"tempo", "beats", "tracks"}, where);
    float tempo = c::number(j, "tempo", where);
    if (!(tempo > 0)) c::fail(c::child(where, "tempo"), "must be above 0");
    float secondsPerBeat = 60.0f / tempo;
    const json& tracks = c::array(j, "tracks", where);
    float beats = 0;
    // Tracks run side by side, so the sequence is as long as its longest track, counting start
    // offsets and trailing rests.
    for (std::size_t i = 0; i < tracks.size(); ++i)
        beats = std::max(beats, readTrack(tracks[i], secondsPerBeat, def.tones, c::child(c::child(where, "tracks"), i)));
    if (j.contains("beats")) beats = nonNegative(j, "beats", 0, where);
    // A length given in the file wins, which is why fromJson reads it before the sequence.
    if (def.length == 0) def.length = beats * secondsPerBeat;
}

}  // namespace

bool noteFrequency(std::string_view note, float& hz) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return false;
    int semitone = kSemitones[note[0] - 'A'];
    std::size_t i = 1;
    // A flat may go below zero: "Cb4" gives -1 and so MIDI 59, the same as "B3".
    if (note[i] == '#') ++semitone, ++i;
    else if (note[i] == 'b') --semitone, ++i;
    // Exactly one octave digit must remain. The size test comes first, since after "A#" the index
    // is already past the end.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return false;
    // "A4" gives 12 times 5 plus 9, or 69, where the exponent is 0 and hz is 440; "C4" gives 60,
    // nine semitones lower, about 261.6.
    int midi = 12 * (note[i] - '0' + 1) + semitone;
    hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    return true;
}

SoundDefinition SoundDefinition::fromJson(const nlohmann::json& file, std::string source) {
    SoundDefinition def;
    def.source = std::move(source);
    // Hashing the dump of the parsed JSON rather than the file's text means that spacing and key
    // order do not alter the fingerprint.
    def.fingerprint = fingerprintOf(file.dump());
    try {
        c::checkHeader(file, "ef-sound");
        c::onlyKeys(file, {"format", "version", "gain", "length", "loop", "seed", "tones", "sequence"}, "");
        def.gain = nonNegative(file, "gain", 1, "");
        def.length = nonNegative(file, "length", 0, "");
        def.loop = c::boolean(file, "loop", false, "");
        def.seed = static_cast<std::uint32_t>(nonNegative(file, "seed", 1, ""));
        if (file.contains("tones")) {
            const json& tones = c::array(file, "tones", "");
            for (std::size_t i = 0; i < tones.size(); ++i) def.tones.push_back(readTone(tones[i], c::child("tones", i)));
        }
        if (file.contains("sequence")) readSequence(file["sequence"], def, "sequence");
        // Checked once both sources of tones are read; a sequence made of rests alone fails here
        // too.
        if (def.tones.empty()) c::fail("", "a sound needs \"tones\" or a \"sequence\"");
        // Has to follow the sequence, which may have filled in the length.
        if (def.loop && def.length == 0) c::fail("length", "a loop needs a length (or a sequence)");
    } catch (const ContentError& e) {
        throw ContentError(def.source + ": " + e.what());
    }
    return def;
}

SoundDefinition SoundDefinition::load(std::string_view contentPath) {
    return fromJson(ContentPaths::readJson(contentPath), std::string(contentPath));
}

}  // namespace ef
