#pragma once
// An inert component of the quick-match scenes: it holds its fields, and
// StartServer() sets Fire; nothing else happens.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_type.h"

namespace ef::game {

class networkmanager : public Component {
public:
    static constexpr const char* kClassName = "networkmanager";
    static void describe(ClassBuilder<networkmanager>& c);

    bool Fire = false;
    std::vector<TemplateRef> playerPrefabs;
    std::vector<ObjectRef> posHS;

    void StartServer() { Fire = true; }
    void SpawnPlayer() {}
    void RefreshHostList() {}

private:
    bool isRefreshingHostList = false;
};

}  // namespace ef::game
