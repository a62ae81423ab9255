#pragma once
// One warning per component for scene data it lacks: the component skips the
// missing part and goes on, and the log names the object once.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace ef::game {

class WarnOnce {
public:
    // True when `present`; otherwise logs "<class> \"<object>\": <problem>" the
    // first time and returns false.
    bool check(bool present, const Component& c, std::string_view problem) {
        if (present) return true;
        if (!warned_) {
            warned_ = true;
            log::warning(c.classInfo().name + " \"" + c.object().name() + "\": " + std::string(problem), "mechanisms");
        }
        return false;
    }
    bool warned() const { return warned_; }

private:
    bool warned_ = false;
};

}  // namespace ef::game
