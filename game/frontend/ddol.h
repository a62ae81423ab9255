#pragma once
// Keeps its object (its whole root) across every later scene load.
#include "engine/core/component.h"

namespace ef::game {

class DDOL : public Component {
public:
    static constexpr const char* kClassName = "DDOL";
    void onCreated() override;
};

}  // namespace ef::game
