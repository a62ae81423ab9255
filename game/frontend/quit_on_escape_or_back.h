#pragma once
// Ends the application when the back key (Escape) goes down.
#include "engine/core/component.h"

namespace ef::game {

class QuitOnEscapeOrBack : public Component {
public:
    static constexpr const char* kClassName = "QuitOnEscapeOrBack";
    void onFrame() override;
};

}  // namespace ef::game
