#pragma once
// A diamond: registers with the key counter before the first frame and is
// collected when either character touches it.
#include "engine/core/component.h"

namespace ef::game {

class KimCuong : public Component {
public:
    static constexpr const char* kClassName = "KimCuong";
    static void describe(ClassBuilder<KimCuong>& c);

    TemplateRef EatKey;  // pickup effect made where the diamond was

    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

private:
    int Type_ = 0;  // every diamond is of type 0
};

}  // namespace ef::game
