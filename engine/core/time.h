#pragma once
// Game time of the current frame, read by components through Runtime::time().
#include "engine/core/check.h"

namespace ef {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kMaxStepsPerFrame = 8;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    // Amounts given per frame (a bubble's drift, a spin) are per frame of this
    // rate; they are applied in proportion to the frame time.
    static constexpr int kReferenceFrameRate = 60;

    // Scaled time since the previous frame; the fixed step inside a physics step.
    float deltaTime() const { return inPhysicsStep_ ? kFixedStep : delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    // Scaled, smoothed over recent frames; the same value inside a physics step.
    float smoothDeltaTime() const { return smoothDelta_; }
    float fixedDeltaTime() const { return kFixedStep; }
    // deltaTime() counted in frames of the reference rate (1 for a 1/60 s frame).
    float referenceFrames() const { return deltaTime() * static_cast<float>(kReferenceFrameRate); }
    float unscaledReferenceFrames() const { return unscaledDelta_ * static_cast<float>(kReferenceFrameRate); }
    double time() const { return gameTime_; }                 // game time since start
    double realtimeSinceStartup() const { return realTime_; }
    unsigned long long frameCount() const { return frame_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) {
        if (check(isFinite(s), "Time::setTimeScale: scale is not finite")) timeScale_ = s < 0 ? 0 : s;
    }
    bool inPhysicsStep() const { return inPhysicsStep_; }

private:
    friend class Runtime;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float smoothDelta_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    double stepAccumulator_ = 0;
    unsigned long long frame_ = 0;
    float timeScale_ = 1;
    bool inPhysicsStep_ = false;
};

}  // namespace ef
