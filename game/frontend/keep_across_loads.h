#pragma once
// A second marker with DDOL's behaviour, for scenes that name it.
#include "game/frontend/ddol.h"

namespace ef::game {

class KeepAcrossLoads : public DDOL {
public:
    static constexpr const char* kClassName = "KeepAcrossLoads";
};

}  // namespace ef::game
