/*
 * Reads an animation state machine from JSON and checks it while building it. Parameters and clips
 * come first, because states and conditions refer to them by name and are stored with their
 * indices. Each layer then reads its states before its transitions, so that a transition can name
 * a later state. Every reader carries a path such as a layer's or key's place in the file, which
 * goes into the error message. The first error ends the read, and the caller receives either a
 * complete controller, shared as const, or an exception.
 */
#include "engine/animation/animation_controller.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/content_paths.h"

namespace ef {

namespace {

using nlohmann::json;
namespace c = content;

// The types that a file may name. A type must appear both here and in parameterTypeName() to be
// readable.
constexpr ParameterType kParameterTypes[] = {ParameterType::Bool, ParameterType::Float, ParameterType::Int,
                                             ParameterType::Trigger};

// Compares against parameterTypeName(), so the spelling of each type is kept in one place.
ParameterType parameterType(const std::string& name, std::string_view where) {
    for (ParameterType t : kParameterTypes)
        if (name == parameterTypeName(t)) return t;
    c::fail(where, "unknown parameter type \"" + name + "\" (bool, float, int or trigger)");
}

CompareOp compareOp(const std::string& op, std::string_view where) {
    // Built on the first call and reused for later conditions.
    static const std::map<std::string, CompareOp, std::less<>> ops{
        {"==", CompareOp::Equal},  {"!=", CompareOp::NotEqual},    {">", CompareOp::Greater},
        {"<", CompareOp::Less},    {">=", CompareOp::GreaterEqual}, {"<=", CompareOp::LessEqual}};
    auto it = ops.find(op);
    if (it == ops.end()) c::fail(where, "unknown operator \"" + op + "\"");
    return it->second;
}

// The type is read before the default, because it decides which JSON value the default may be.
AnimationParameter readParameter(const json& j, const std::string& where) {
    c::onlyKeys(j, {"name", "type", "default"}, where);
    AnimationParameter p;
    p.name = c::string(j, "name", where);
    p.type = parameterType(c::string(j, "type", where), c::child(where, "type"));
    // Without a default the parameter keeps the initial values of AnimationParameter.
    if (!j.contains("default")) return p;
    const json& d = j["default"];
    std::string dw = c::child(where, "default");
    switch (p.type) {
        case ParameterType::Bool:
            if (!d.is_boolean()) c::fail(dw, "expected true or false");
            p.defaultBool = d.get<bool>();
            break;
        case ParameterType::Float:
            if (!d.is_number()) c::fail(dw, "expected a number");
            p.defaultNumber = d.get<float>();
            break;
        case ParameterType::Int:
            // A value written as 2.0 is refused too, since JSON parsing makes it a floating-point
            // number.
            if (!d.is_number_integer()) c::fail(dw, "expected an integer");
            // Int and Float share defaultNumber, so the integer is stored as a float.
            p.defaultNumber = static_cast<float>(d.get<int>());
            break;
        case ParameterType::Trigger: c::fail(dw, "a trigger has no default");
    }
    return p;
}

Vec2 readVec2(const json& v, std::string_view where) {
    // The array and size tests come first, so the elements are only read when both exist.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) c::fail(where, "expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

Color readColor(const json& v, std::string_view where) {
    // The short-circuit keeps the element test away from values that are not arrays of 3 or 4.
    bool ok = v.is_array() && (v.size() == 3 || v.size() == 4) &&
              std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
    if (!ok) c::fail(where, "expected [r, g, b] or [r, g, b, a]");
    // Three components mean an opaque colour: alpha becomes 1.
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

float readNumber(const json& v, std::string_view where) {
    if (!v.is_number()) c::fail(where, "expected a number");
    return v.get<float>();
}

// Key times must lie within the clip and not go backwards.
float keyTime(const json& key, float previous, float length, const std::string& where) {
    float t = c::number(key, "time", where);
    // Both ends are allowed, so a key may sit exactly at the clip's length.
    if (t < 0 || t > length) c::fail(c::child(where, "time"), "outside the clip (0 to length)");
    // Equal times pass; sampling at that time then takes the later of the two keys.
    if (t < previous) c::fail(c::child(where, "time"), "keys must be in time order");
    return t;
}

// Shared by all four tracks; `read` turns one JSON value into V and reports a wrong form at the
// path it is given.
template <class V, class Read>
void readTrack(const json& tracks, std::string_view key, float length, Track<V>& track, const std::string& where,
               Read read) {
    // A missing track stays empty, and AnimationClip::apply then leaves that property alone.
    if (!tracks.contains(key)) return;
    std::string tw = c::child(where, key);
    const json& j = tracks[std::string(key)];
    c::onlyKeys(j, {"keys", "step"}, tw);
    track.step = c::boolean(j, "step", false, tw);
    const json& keys = c::array(j, "keys", tw);
    // An empty list would look the same as a missing track, so it is refused.
    if (keys.empty()) c::fail(tw, "a track needs at least one key");
    float previous = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string kw = c::child(c::child(tw, "keys"), i);
        c::onlyKeys(keys[i], {"time", "value"}, kw);
        // Each accepted time becomes the lower limit for the next key.
        previous = keyTime(keys[i], previous, length, kw);
        track.keys.push_back({previous, read(c::member(keys[i], "value", kw), c::child(kw, "value"))});
    }
}

// The integer test must come before the number test, which is true for integers as well: 3 becomes
// an int and 3.0 a float.
MethodArg readArg(const json& v, std::string_view where) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    c::fail(where, "expected a bool, number or string");
}

AnimationClip readClip(const std::string& name, const json& j, const std::string& where) {
    c::onlyKeys(j, {"length", "loop", "frames", "tracks", "events"}, where);
    AnimationClip clip;
    clip.name = name;
    clip.length = c::number(j, "length", where);
    // A positive length is needed because looping clips divide by it. Written as a negated
    // comparison, the test also refuses NaN.
    if (!(clip.length >= 0.001f)) c::fail(c::child(where, "length"), "must be at least 0.001 seconds");
    clip.loop = c::boolean(j, "loop", false, where);
    // Frames and events each have their own time order, so this is set back to 0 before the
    // events.
    float previous = 0;
    if (j.contains("frames")) {
        const json& frames = c::array(j, "frames", where);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::string fw = c::child(c::child(where, "frames"), i);
            c::onlyKeys(frames[i], {"time", "look"}, fw);
            previous = keyTime(frames[i], previous, clip.length, fw);
            clip.looks.push_back({previous, c::string(frames[i], "look", fw)});
        }
    }
    if (j.contains("tracks")) {
        const json& tracks = j["tracks"];
        std::string tw = c::child(where, "tracks");
        c::onlyKeys(tracks, {"color", "alpha", "scale", "offset"}, tw);
        readTrack(tracks, "color", clip.length, clip.color, tw, readColor);
        readTrack(tracks, "alpha", clip.length, clip.alpha, tw, readNumber);
        readTrack(tracks, "scale", clip.length, clip.scale, tw, readVec2);
        readTrack(tracks, "offset", clip.length, clip.offset, tw, readVec2);
    }
    if (j.contains("events")) {
        const json& events = c::array(j, "events", where);
        previous = 0;
        for (std::size_t i = 0; i < events.size(); ++i) {
            std::string ew = c::child(c::child(where, "events"), i);
            c::onlyKeys(events[i], {"time", "method", "arg"}, ew);
            AnimationEvent e;
            // `previous` and the event take the same checked time in one assignment.
            e.time = previous = keyTime(events[i], previous, clip.length, ew);
            e.method = c::string(events[i], "method", ew);
            // The method is looked up by name when the event fires, so an empty name could match
            // nothing useful.
            if (e.method.empty()) c::fail(c::child(ew, "method"), "empty method name");
            // Without "arg" the event keeps a default MethodArg.
            if (events[i].contains("arg")) e.arg = readArg(events[i]["arg"], c::child(ew, "arg"));
            clip.events.push_back(std::move(e));
        }
    }
    return clip;
}

// Holds references to the JSON and to the controller being filled, so both must outlive it.
// fromJson() uses it as a temporary for a single read.
class Reader {
public:
    Reader(const json& file, AnimationController& out) : file_(file), out_(out) {}

    // The order matters: readLayer() looks up clips and parameters in out_, so both lists must be
    // complete before the first layer.
    void read() {
        c::checkHeader(file_, "ef-animation");
        c::onlyKeys(file_, {"format", "version", "parameters", "clips", "layers"}, "");
        readParameters();
        readClips();
        const json& layers = c::array(file_, "layers", "");
        if (layers.empty()) c::fail("layers", "a machine needs at least one layer");
        for (std::size_t i = 0; i < layers.size(); ++i) readLayer(layers[i], c::child("layers", i));
    }

private:
    void readParameters() {
        // Parameters are optional; a machine may run on exit times alone.
        if (!file_.contains("parameters")) return;
        const json& params = c::array(file_, "parameters", "");
        for (std::size_t i = 0; i < params.size(); ++i) {
            std::string w = c::child("parameters", i);
            AnimationParameter p = readParameter(params[i], w);
            // Only the parameters read so far are in out_, so the second of two equal names is the
            // one reported. Unique names matter because conditions keep just the index of the
            // first match.
            if (out_.findParameter(p.name) >= 0) c::fail(w, "duplicate parameter \"" + p.name + "\"");
            out_.parameters.push_back(std::move(p));
        }
    }

    void readClips() {
        const json& clips = c::member(file_, "clips", "");
        // Clips are required, since every state must name one.
        if (!clips.is_object() || clips.empty()) c::fail("clips", "expected an object of named clips");
        // nlohmann::json iterates an object in key order, so clip indices follow the sorted names
        // and not the order in the file.
        for (const auto& [name, clip] : clips.items()) out_.clips.push_back(readClip(name, clip, c::child("clips", name)));
    }

    // Turns a clip name into its index in out_.clips. It either finds one or fails, so callers
    // need no check for -1.
    int findClip(const std::string& name, std::string_view where) const {
        for (std::size_t i = 0; i < out_.clips.size(); ++i)
            if (out_.clips[i].name == name) return static_cast<int>(i);
        c::fail(where, "unknown clip \"" + name + "\"");
    }

    // Builds the layer in a local and moves it into out_ at the end; the transition readers
    // therefore get the layer as an argument.
    void readLayer(const json& j, const std::string& where) {
        c::onlyKeys(j, {"name", "default", "states", "anyState"}, where);
        AnimationLayer layer;
        layer.name = c::string(j, "name", where);
        for (const AnimationLayer& other : out_.layers)
            if (other.name == layer.name) c::fail(c::child(where, "name"), "duplicate layer \"" + layer.name + "\"");
        const json& states = c::array(j, "states", where);
        if (states.empty()) c::fail(c::child(where, "states"), "a layer needs at least one state");
        // Names first, so transitions may point forward.
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string sw = c::child(c::child(where, "states"), i);
            c::onlyKeys(states[i], {"name", "clip", "speed", "transitions"}, sw);
            AnimationState s;
            s.name = c::string(states[i], "name", sw);
            // The dot separates layer and state in the full name. Keeping it out of state names
            // means a short name can never equal a full one in findState().
            if (s.name.empty() || s.name.find('.') != std::string::npos)
                c::fail(c::child(sw, "name"), "a state name is non-empty and has no '.'");
            if (layer.findState(s.name) >= 0) c::fail(c::child(sw, "name"), "duplicate state \"" + s.name + "\"");
            // Layer "Base" and state "Run" give "Base.Run".
            s.fullName = layer.name + "." + s.name;
            s.clip = findClip(c::string(states[i], "clip", sw), c::child(sw, "clip"));
            s.speed = c::number(states[i], "speed", 1.0f, sw);
            // Zero is allowed.
            if (!(s.speed >= 0)) c::fail(c::child(sw, "speed"), "must not be negative");
            layer.states.push_back(std::move(s));
        }
        // Second pass: layer.states has one entry per JSON state in the same order, so i addresses
        // both.
        for (std::size_t i = 0; i < states.size(); ++i) {
            std::string sw = c::child(c::child(where, "states"), i);
            if (states[i].contains("transitions"))
                layer.states[i].transitions = readTransitions(states[i], layer, c::child(sw, "transitions"), false);
        }
        if (j.contains("anyState")) layer.anyState = readTransitions(j.at("anyState"), layer, c::child(where, "anyState"), true);
        // Without "default" the layer starts in its first listed state, which exists because an
        // empty list was refused above.
        std::string defaultName = j.contains("default") ? c::string(j, "default", where) : layer.states[0].name;
        layer.defaultState = layer.findState(defaultName);
        if (layer.defaultState < 0) c::fail(c::child(where, "default"), "unknown state \"" + defaultName + "\"");
        // Added last, so the duplicate-name check above compares only with earlier layers.
        out_.layers.push_back(std::move(layer));
    }

    // `holder` is the state object (its "transitions") or the "anyState" array itself.
    std::vector<AnimationTransition> readTransitions(const json& holder, const AnimationLayer& layer,
                                                     const std::string& where, bool anyState) const {
        // Both forms end in the same kind of list; only the place where it is found differs.
        const json& list = anyState ? holder : holder["transitions"];
        if (!list.is_array()) c::fail(where, "expected an array");
        std::vector<AnimationTransition> out;
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(readTransition(list[i], layer, c::child(where, i), anyState));
        return out;
    }

    AnimationTransition readTransition(const json& j, const AnimationLayer& layer, const std::string& where,
                                       bool anyState) const {
        // The allowed keys differ: "toSelf" belongs to any-state transitions and "exitTime" to
        // those of a single state. The shared code below can read both, because the key that does
        // not apply is absent and its default is used.
        if (anyState) c::onlyKeys(j, {"to", "when", "offset", "toSelf"}, where);
        else c::onlyKeys(j, {"to", "when", "exitTime", "offset"}, where);
        AnimationTransition t;
        std::string to = c::string(j, "to", where);
        t.target = layer.findState(to);
        if (t.target < 0) c::fail(c::child(where, "to"), "unknown state \"" + to + "\"");
        // Presence is kept apart from the value, as exitTime is 1 both when the file says so and
        // when it says nothing.
        t.hasExitTime = j.contains("exitTime");
        t.exitTime = c::number(j, "exitTime", 1.0f, where);
        // There is no upper limit, so an exit time above 1 is accepted.
        if (t.exitTime < 0) c::fail(c::child(where, "exitTime"), "must not be negative");
        t.offset = c::number(j, "offset", 0.0f, where);
        if (t.offset < 0 || t.offset > 1) c::fail(c::child(where, "offset"), "must be within 0 to 1");
        t.toSelf = c::boolean(j, "toSelf", false, where);
        if (j.contains("when")) {
            const json& when = c::array(j, "when", where);
            for (std::size_t i = 0; i < when.size(); ++i) t.conditions.push_back(readCondition(when[i], c::child(c::child(where, "when"), i)));
        }
        // Without either, nothing would say when to leave the state: {"to": "Idle"} alone is
        // refused. An any-state transition cannot have an exit time, so it always needs a
        // condition.
        if (t.conditions.empty() && !t.hasExitTime) c::fail(where, "a transition needs conditions (\"when\") or an exit time");
        return t;
    }

    // The parameter's type decides what else the condition must hold: nothing for a trigger, an
    // operator and a matching value for the others.
    AnimationCondition readCondition(const json& j, const std::string& where) const {
        c::onlyKeys(j, {"param", "op", "value"}, where);
        std::string name = c::string(j, "param", where);
        AnimationCondition cond;
        cond.parameter = out_.findParameter(name);
        if (cond.parameter < 0) c::fail(c::child(where, "param"), "unknown parameter \"" + name + "\"");
        // The index was checked just above, so the access is in range.
        ParameterType type = out_.parameters[cond.parameter].type;
        if (type == ParameterType::Trigger) {
            if (j.contains("op") || j.contains("value")) c::fail(where, "a trigger condition has no op or value");
            // The parameter index is all a trigger condition needs; op and value keep their
            // initial values.
            return cond;
        }
        cond.op = compareOp(c::string(j, "op", where), c::child(where, "op"));
        const json& v = c::member(j, "value", where);
        std::string vw = c::child(where, "value");
        if (type == ParameterType::Bool) {
            if (!v.is_boolean()) c::fail(vw, "expected true or false");
            // Bools have no order, so operators such as > are refused.
            if (cond.op != CompareOp::Equal && cond.op != CompareOp::NotEqual) c::fail(c::child(where, "op"), "a bool compares with == or !=");
            // Stored as 1 or 0, so bool and number conditions share one float field.
            cond.value = v.get<bool>() ? 1.0f : 0.0f;
        } else {
            // An int parameter refuses 1.5, while a float parameter accepts both 1.5 and 3.
            if (type == ParameterType::Int ? !v.is_number_integer() : !v.is_number()) c::fail(vw, "expected a number of the parameter's type");
            cond.value = v.get<float>();
        }
        return cond;
    }

    const json& file_;
    AnimationController& out_;
};

}  // namespace

// These names serve for reading as well as display: parameterType() accepts exactly these strings,
// so changing one changes the file format.
const char* parameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool: return "bool";
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Trigger: return "trigger";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Accepts the short or the full name, "Run" or "Base.Run", and returns -1 when there is no match.
// The reader also uses it on a layer that is still being filled, where it sees the states added so
// far.
int AnimationLayer::findState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n || states[i].fullName == n) return static_cast<int>(i);
    return -1;
}

// Returns -1 for an unknown name. The index stays valid as long as the parameter list is not
// reordered.
int AnimationController::findParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const AnimationController> AnimationController::fromJson(const nlohmann::json& file, std::string source) {
    auto out = std::make_shared<AnimationController>();
    out->source = std::move(source);
    try {
        // If this throws, `out` is released with whatever was read, so no half-filled controller
        // gets out.
        Reader(file, *out).read();
    } catch (const ContentError& e) {
        // Puts the source in front of the path and message. Other exception types pass through
        // unchanged.
        throw ContentError(out->source + ": " + e.what());
    }
    return out;
}

// The content path doubles as the source name, so errors found in the controller's content name
// the file.
std::shared_ptr<const AnimationController> AnimationController::load(std::string_view contentPath) {
    return fromJson(ContentPaths::readJson(contentPath), std::string(contentPath));
}

}  // namespace ef
