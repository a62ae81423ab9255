#pragma once
// Why a request failed or a connection was closed.
#include <cstdint>

namespace ef::net {

// The numbers travel on the wire and are permanent.
enum class ErrorCode : std::uint8_t {
    None = 0,
    ProtocolError = 1,       // malformed message: the connection is closed
    MessageTooLarge = 2,     // over the size cap: the connection is closed
    RateLimited = 3,         // over the rate cap: the connection is closed
    VersionMismatch = 4,     // protocol versions differ
    UnknownApplication = 5,  // the server serves another application id
    ServerFull = 6,
    NotReady = 7,            // request before the handshake, or in the wrong state
    InvalidName = 8,         // nickname, room name or path breaks the text rules
    RoomExists = 9,
    RoomNotFound = 10,
    RoomFull = 11,
    RoomClosed = 12,
    NoMatchFound = 13,       // join random found no open room
    NotAllowed = 14,         // the sender has no authority over the target
    TooManyRooms = 15,
    TooManyObjects = 16,
    TooManyProperties = 17,
    ServerShutdown = 18,
    Timeout = 19,            // the connection was lost
    Closed = 20,             // the local side disconnected
    InvalidValue = 21,       // a value the codec would not carry back unchanged
    NameTaken = 22,          // another member of the room has this nickname
    TooManyConnections = 23, // the address holds as many connections as it may
    HandshakeTimeout = 24,   // no hello in time
    SeatReleased = 25,       // a resume or a seat claim came too late, or with an unknown token
    DirectoryUnavailable = 26,  // the room directory the server processes share cannot be reached
};
inline constexpr std::uint8_t kMaxErrorCode = static_cast<std::uint8_t>(ErrorCode::DirectoryUnavailable);

const char* errorName(ErrorCode code);

}  // namespace ef::net
