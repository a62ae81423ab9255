#pragma once
// A token bucket: `rate` tokens a second, at most `burst` saved up.
#include <chrono>

namespace ef::net {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double rate, double burst);

    // Takes `cost` tokens; false when the bucket has too few.
    bool take(double cost, Clock::time_point now);

private:
    double rate_;
    double burst_;
    double tokens_;
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace ef::net
