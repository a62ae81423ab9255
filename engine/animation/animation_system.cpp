/*
 * Steps the registered animators by index and caches controllers by content path, so animators
 * naming the same file share one.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"

namespace ef {

void AnimationSystem::add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::animate(float dt) {
    // Animators created by events during this pass start next frame.
    const std::size_t count = animators_.size();
    bool anyGone = false;
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            anyGone = true;
            continue;
        }
        if (a->object().live() && a->isActiveAndEnabled()) a->advance(dt);
    }
    // Erasing waits for the end of the loop, since removing entries earlier would shift the
    // indices still to be visited.
    if (anyGone) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

std::shared_ptr<const AnimationController> AnimationSystem::load(const std::string& contentPath) {
    auto it = machines_.find(contentPath);
    if (it != machines_.end()) return it->second;
    std::shared_ptr<const AnimationController> machine;
    try {
        machine = AnimationController::load(contentPath);
    } catch (const ContentError& e) {
        log::error(e.what(), "animation");
    }
    // A failed load is stored as null too, so later requests for that path return null without
    // reading the file or logging again.
    machines_.emplace(contentPath, machine);
    return machine;
}

}  // namespace ef
