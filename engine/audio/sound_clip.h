#pragma once
// A synthesised sound: mono float samples at the mixer's rate.
#include <string>
#include <vector>

namespace ef {

struct SoundClip {
    static constexpr int kSampleRate = 44100;
    std::string name;  // content path it was made from
    std::vector<float> samples;
    bool loopable = false;  // tails wrap to the start, so looping it has no seam
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace ef
