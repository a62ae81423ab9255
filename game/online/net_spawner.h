#pragma once
// Creates one networked object through the service when Spawn() is called (a
// button binding), owned by this device, at `spawnPoint`; again only once that
// object is gone.
#include <string>

#include "game/online/networked.h"

namespace ef::game {

class NetSpawner : public Networked<> {
public:
    static constexpr const char* kClassName = "NetSpawner";
    static void describe(ClassBuilder<NetSpawner>& c);

    std::string templatePath;  // scene: "Prefabs/<name>" of content/templates/online/<name>.tj
    ObjectRef spawnPoint;      // scene; none: this object

    void Spawn();

    NetView* spawned() const { return spawned_.get(); }

private:
    Ref<NetView> spawned_;
};

}  // namespace ef::game
