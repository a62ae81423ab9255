/*
 * Turns the seconds since a state began into property values and passed events. The elapsed time
 * is first folded into clip time, which then picks keys in each track; only properties that have
 * keys are written to the pose. Events work on unfolded elapsed time instead, so one long update
 * can report several passes. Lookups rely on keys sorted by time.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace ef {

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
Color lerp(Color a, Color b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)}; }

// Index of the last key at or before `time` (0 when before the first).
template <class K>
std::size_t keyAt(const std::vector<K>& keys, float time) {
    // With keys at 0, 1 and 2, time 1.5 finds the key at 2 and steps back to index 1.
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

}  // namespace

template <class V>
V Track<V>::sample(float time) const {
    // Needs at least one key; apply() checks that first.
    std::size_t i = keyAt(keys, time);
    const Keyframe<V>& a = keys[i];
    if (step || i + 1 == keys.size() || time <= a.time) return a.value;
    const Keyframe<V>& b = keys[i + 1];
    // The next key is strictly later than `time`, so the divisor is positive even when keys share
    // a time.
    return lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

// sample() is defined in this source file, so each value type in use is instantiated here.
template struct Track<float>;
template struct Track<Vec2>;
template struct Track<Color>;

float AnimationClip::clipTime(double elapsed) const {
    if (elapsed <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(elapsed, length));
    // With length 1, an elapsed 2.5 gives 0.5 and exactly 1 gives 0.
    return static_cast<float>(std::fmod(elapsed, static_cast<double>(length)));
}

void AnimationClip::apply(double elapsed, AnimationPose& pose) const {
    float t = clipTime(elapsed);
    if (!looks.empty()) pose.look = looks[keyAt(looks, t)].look;
    if (!color.empty()) pose.color = color.sample(t);
    if (!alpha.empty()) pose.alpha = alpha.sample(t);
    if (!scale.empty()) pose.scale = scale.sample(t);
    if (!offset.empty()) pose.offset = offset.sample(t);
}

void AnimationClip::collectEvents(double from, double to, std::vector<const AnimationEvent*>& out) const {
    if (events.empty() || to <= from) return;
    const double len = length;
    if (!loop) {
        for (const AnimationEvent& e : events) {
            bool atEnd = e.time >= length;
            if (atEnd ? (from < len && len <= to) : (from <= e.time && e.time < to)) out.push_back(&e);
        }
        return;
    }
    // Each pass k covers elapsed times [k·length, (k+1)·length).
    auto firstPass = static_cast<long long>(std::floor(from / len));
    auto lastPass = static_cast<long long>(std::floor(to / len));
    for (long long k = firstPass; k <= lastPass; ++k)
        for (const AnimationEvent& e : events) {
            // Length 1, event at 0.25, going from 0.9 to 2.3: it falls at 1.25 and 2.25, so it is
            // added twice.
            double at = static_cast<double>(k) * len + e.time;
            if (from <= at && at < to) out.push_back(&e);
        }
}

}  // namespace ef
