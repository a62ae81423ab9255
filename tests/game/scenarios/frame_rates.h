#pragma once
// Displays a game must play the same on: steady rates and an uneven mix of
// frames between 45 and 75 a second.
#include <ostream>
#include <string>
#include <vector>

namespace ef::game::test {

struct FrameRates {
    std::string name;
    std::vector<int> cycle;  // frames a second of successive frames, repeated

    double frameSeconds(long frame) const { return 1.0 / cycle[static_cast<std::size_t>(frame) % cycle.size()]; }
};

inline void PrintTo(const FrameRates& rates, std::ostream* out) { *out << rates.name; }

inline const std::vector<FrameRates>& displayFrameRates() {
    static const std::vector<FrameRates> rates{
        {"At30", {30}}, {"At60", {60}}, {"At120", {120}}, {"At144", {144}},
        {"Mixed45To75", {45, 71, 58, 75, 49, 66, 53, 62, 47, 73}},
    };
    return rates;
}

}  // namespace ef::game::test
