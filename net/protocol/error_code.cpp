/*
 * Maps each ErrorCode to a fixed lower-case phrase through one switch, with a fallback for numbers
 * that have no enumerator.
 */
#include "net/protocol/error_code.h"

namespace ef::net {

// The result points to a string literal, so it stays valid for the whole run and the caller must
// not free it. As the switch has no default case, compilers that check enum switches can warn when
// a new enumerator lacks a phrase.
const char* errorName(ErrorCode code) {
    switch (code) {
        case ErrorCode::None: return "none";
        case ErrorCode::ProtocolError: return "protocol error";
        case ErrorCode::MessageTooLarge: return "message too large";
        case ErrorCode::RateLimited: return "rate limited";
        case ErrorCode::VersionMismatch: return "version mismatch";
        case ErrorCode::UnknownApplication: return "unknown application";
        case ErrorCode::ServerFull: return "server full";
        case ErrorCode::NotReady: return "not ready";
        case ErrorCode::InvalidName: return "invalid name";
        case ErrorCode::RoomExists: return "room exists";
        case ErrorCode::RoomNotFound: return "room not found";
        case ErrorCode::RoomFull: return "room full";
        case ErrorCode::RoomClosed: return "room closed";
        case ErrorCode::NoMatchFound: return "no match found";
        case ErrorCode::NotAllowed: return "not allowed";
        case ErrorCode::TooManyRooms: return "too many rooms";
        case ErrorCode::TooManyObjects: return "too many objects";
        case ErrorCode::TooManyProperties: return "too many properties";
        case ErrorCode::ServerShutdown: return "server shutdown";
        case ErrorCode::Timeout: return "timeout";
        case ErrorCode::Closed: return "closed";
        case ErrorCode::InvalidValue: return "invalid value";
        case ErrorCode::NameTaken: return "name taken";
        case ErrorCode::TooManyConnections: return "too many connections";
        case ErrorCode::HandshakeTimeout: return "handshake timeout";
        case ErrorCode::SeatReleased: return "seat released";
        case ErrorCode::DirectoryUnavailable: return "room directory unavailable";
    }
    // Reached by a value without an enumerator: the enum is stored in a uint8_t, so a cast can
    // yield 27, one past kMaxErrorCode, which matches no case.
    return "unknown";
}

}  // namespace ef::net
