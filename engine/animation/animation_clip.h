#pragma once
// One clip of an animation state machine: a length, a loop flag, sprite frames,
// property tracks (colour, alpha, scale, offset) and events at clip times.
#include <string>
#include <vector>

#include "engine/animation/animation_pose.h"
#include "engine/core/math.h"
#include "engine/core/method_arg.h"

namespace ef {

template <class V>
struct Keyframe {
    float time = 0;
    V value{};
};

// Keys sorted by time; linear between keys (or held with `step`), the first
// value before the first key and the last after the last.
template <class V>
struct Track {
    std::vector<Keyframe<V>> keys;
    bool step = false;
    bool empty() const { return keys.empty(); }
    V sample(float time) const;
};

struct LookKey {
    float time = 0;
    std::string look;
};

// Calls `method` on the object's components when the clip passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string method;
    MethodArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<LookKey> looks;  // sorted by time
    Track<Color> color;
    Track<float> alpha;
    Track<Vec2> scale;
    Track<Vec2> offset;
    std::vector<AnimationEvent> events;  // sorted by time

    // Clip time at `elapsed` seconds since the state began: wrapped when
    // looping, held at the end otherwise.
    float clipTime(double elapsed) const;
    // Writes the animated properties at `elapsed` into `pose`; others stay.
    void apply(double elapsed, AnimationPose& pose) const;
    // Appends the events passed while the elapsed time goes from `from` to
    // `to` (from <= to): an event fires when from <= its time < to in each
    // pass of a looping clip; in a non-looping clip once, and an event at the
    // clip's end fires when the end is reached (from < length <= to).
    void collectEvents(double from, double to, std::vector<const AnimationEvent*>& out) const;
};

}  // namespace ef
