#pragma once
// The quick-match front end (game version "1"): joins any open room or
// creates one, and loads "room1" when the device is alone in it; with
// automatic scene synchronisation on, a second participant follows the
// master's scene.
#include <array>
#include <string>

#include "engine/core/field_type.h"
#include "game/online/networked.h"

namespace ef::game {

// Verbosity handed to the service: errors only, informational, full.
enum class ServiceLogLevel { ErrorsOnly, Informational, Full };

}  // namespace ef::game

template <>
struct ef::EnumNames<ef::game::ServiceLogLevel> {
    static constexpr const char* kName = "ServiceLogLevel";
    static constexpr std::array kValues{"ErrorsOnly", "Informational", "Full"};
};

namespace ef::game {

class launcher : public Networked<> {
public:
    static constexpr const char* kClassName = "launcher";
    static void describe(ClassBuilder<launcher>& c);

    int MaxPlayersPerRoom = 2;
    ServiceLogLevel Loglevel = ServiceLogLevel::Informational;
    ObjectRef controlPanel;   // scene: the panel with the connect button
    ObjectRef progressLabel;  // scene: the "connecting" label

    // The quick-match button.
    void Connect();

    void onCreated() override;
    void onStart() override;
    void onConnectedToMaster() override;
    void onJoinRandomFailed(net::ErrorCode code, const std::string& message) override;
    void onJoinedRoom() override;
    void onDisconnected(net::ErrorCode cause, const std::string& message) override;

    bool connecting() const { return isConnecting; }

private:
    void showPanels(bool progress);

    std::string _gameVersion = "1";
    bool isConnecting = false;
};

}  // namespace ef::game
