#pragma once
// Why a request failed or a connection was closed.
#include <cstdint>

namespace ef::net {

enum class ErrorCode : std::uint8_t {
    None = 0,
    ProtocolError,      // malformed message: the connection is closed
    MessageTooLarge,    // over the size cap: the connection is closed
    RateLimited,        // over the rate cap: the connection is closed
    VersionMismatch,    // protocol versions differ
    UnknownApplication, // the server serves another application id
    ServerFull,
    NotReady,           // request before the handshake, or in the wrong state
    InvalidName,        // nickname, room name or path breaks the text rules
    RoomExists,
    RoomNotFound,
    RoomFull,
    RoomClosed,
    NoMatchFound,       // join random found no open room
    NotAllowed,         // the sender has no authority over the target
    TooManyRooms,
    TooManyObjects,
    TooManyProperties,
    ServerShutdown,
    Timeout,            // the connection was lost
    Closed,             // the local side disconnected
};
inline constexpr std::uint8_t kMaxErrorCode = static_cast<std::uint8_t>(ErrorCode::Closed);

const char* errorName(ErrorCode code);

}  // namespace ef::net
