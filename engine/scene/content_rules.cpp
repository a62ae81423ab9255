/*
 * Holds the scene rules in a function-local static, built on first use, so rules can be added
 * during static initialisation.
 */
#include "engine/scene/content_rules.h"

namespace ef {
namespace {
std::vector<SceneRule>& rules() {
    static std::vector<SceneRule> r;
    return r;
}
}  // namespace

void addSceneRule(SceneRule rule) { rules().push_back(std::move(rule)); }
const std::vector<SceneRule>& sceneRules() { return rules(); }

}  // namespace ef
