/*
 * Refills the bucket on demand from the time since the previous take; a refused take spends
 * nothing, but the elapsed time is credited all the same.
 */
#include "net/server/rate_limiter.h"

#include <algorithm>

namespace ef::net {

RateLimiter::RateLimiter(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}

bool RateLimiter::take(double cost, Clock::time_point now) {
    if (started_) {
        double elapsed = std::chrono::duration<double>(now - last_).count();
        tokens_ = std::min(burst_, tokens_ + std::max(0.0, elapsed) * rate_);
    }
    started_ = true;
    last_ = now;
    if (tokens_ < cost) return false;
    tokens_ -= cost;
    return true;
}

}  // namespace ef::net
