#pragma once
// The match manager of the quick-match path, in "room1" and "room2". When
// participants come and go, the room's master moves the room to the scene
// named after the number of participants ("room1" alone, "room2" with two).
// Every participant whose scene starts without its own controllerPlayer
// character creates one: the master at (0, 5, 0), every other participant at
// `secondSpawnPoint`, so that the two never start on top of each other. It
// acts only in rooms of the quick-match launcher's game version, so the lobby
// front end's matches in "room2" are not touched.
#include "engine/core/field_type.h"
#include "game/online/networked.h"

namespace ef::game {

class gameManager : public Networked<> {
public:
    static constexpr const char* kClassName = "gameManager";
    static void describe(ClassBuilder<gameManager>& c);

    static inline Ref<gameManager> Instance;

    TemplateRef playerPrefab;   // scene: the networked character (with controllerPlayer)
    ObjectRef playerSpwanPoint; // scene; not read
    ObjectRef secondSpawnPoint; // scene: start of the participants other than the master

    void LoadArena();
    void LeaveRoom();

    void onCreated() override { Instance = this; }
    void onStart() override;
    void onParticipantEntered(const net::Participant& participant) override;
    void onParticipantLeft(const net::Participant& participant) override;
    void onLeftRoom() override;

private:
    bool active() const;
    void createLocalPlayer();
};

}  // namespace ef::game
