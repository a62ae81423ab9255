#pragma once
// Fixed numbers of the room protocol: version, port, channels and the value
// ranges every decoder enforces.
#include <cstddef>
#include <cstdint>

namespace ef::net {

// Raised whenever the wire changes: 2 sends every float as a float 32 and
// numbers every message explicitly; 3 seals everything after the hello; 4 resumes
// the seat of a lost connection; 5 sends a client to the server process that
// holds its room.
inline constexpr std::uint32_t kProtocolVersion = 5;
inline constexpr std::uint16_t kDefaultPort = 47320;
// Either side counts a connection lost after this long without an answer.
inline constexpr int kLinkTimeoutMs = 5000;
// The WebSocket listener's port, where browsers connect.
inline constexpr std::uint16_t kDefaultWebSocketPort = 47321;
inline constexpr const char* kDefaultAppId = "emberfrost";

// ENet channels: control, calls, creation and properties travel reliable and
// ordered; object state travels unreliable and sequenced.
inline constexpr std::uint8_t kChannelReliable = 0;
inline constexpr std::uint8_t kChannelState = 1;
inline constexpr std::size_t kChannelCount = 2;

// Size of one client message, per channel.
inline constexpr std::size_t kMaxReliableBytes = 4096;
inline constexpr std::size_t kMaxStateBytes = 1024;
// Larger than every message cap: what a transport takes as one message, so an
// oversized one reaches the service, which closes the sender with a reason.
inline constexpr std::size_t kTransportMessageLimit = 64 * 1024;
// Size of one server message as a client accepts it (room lists, buffered objects).
inline constexpr std::size_t kMaxServerMessageBytes = 1 << 20;

// Text on the wire, in bytes; names also in code points.
inline constexpr std::size_t kMaxTextBytes = 256;
inline constexpr std::size_t kMaxNameBytes = 128;
inline constexpr std::size_t kMaxNameChars = 32;
inline constexpr std::size_t kMaxAppIdBytes = 64;
inline constexpr std::size_t kMaxVersionBytes = 32;
inline constexpr std::size_t kMaxMethodBytes = 64;
inline constexpr std::size_t kMaxTemplatePathBytes = 128;
inline constexpr std::size_t kMaxPropertyKeyBytes = 32;
inline constexpr std::size_t kMaxMessageTextBytes = 256;  // failure and disconnect reasons
inline constexpr std::size_t kSeatTokenBytes = 32;       // hexadecimal digits of a seat token
inline constexpr std::size_t kMaxAddressBytes = 260;     // "host:port" of a server process

// Counts.
inline constexpr std::size_t kMaxCallArgs = 16;
inline constexpr std::size_t kMaxStateValues = 32;
inline constexpr std::size_t kMaxPropertiesPerUpdate = 16;
inline constexpr std::size_t kMaxPropertiesStored = 32;
inline constexpr std::size_t kMaxRoomsPerListMessage = 200;
inline constexpr std::size_t kMaxObjectsPerRoom = 512;

// Room sizes: a player limit of 0 means this many.
inline constexpr int kMaxPlayersPerRoom = 16;

// View ids: 1..999 belong to the room (views placed in a scene, owned by the
// master); participant n owns n*1000+1 .. n*1000+999.
inline constexpr std::int32_t kViewIdsPerParticipant = 1000;
inline constexpr std::int32_t kMaxParticipantNumber = 2'000'000;
inline constexpr std::int32_t kMaxViewId = (kMaxParticipantNumber + 1) * kViewIdsPerParticipant - 1;

// The reserved room property holding the scene the master has loaded (a name
// or a build index) for automatic scene synchronisation; only the master sets it.
inline constexpr const char* kSceneProperty = "_scene";

inline constexpr int kDefaultSendRate = 30;
inline constexpr int kDefaultSerializationRate = 10;
inline constexpr int kMaxRate = 120;

}  // namespace ef::net
