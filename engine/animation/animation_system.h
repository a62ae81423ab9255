#pragma once
// Advances every live, enabled Animator by the frame time, after the late
// hooks, in the order the Animators were created; keeps the loaded machines.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace ef {

class Animator;

class AnimationSystem : public System {
public:
    void animate(float dt) override;

    // An Animator joins when its created hook runs.
    void add(Animator& animator);
    // The machine at a content path, read once; null (error logged) when the file is bad.
    std::shared_ptr<const AnimationController> load(const std::string& contentPath);

private:
    std::vector<Ref<Animator>> animators_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationController>> machines_;
};

}  // namespace ef
