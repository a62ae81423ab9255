#pragma once
// Authenticated encryption of a connection after its hello. An X25519 key
// exchange (libsodium's crypto_kx, over the keys in Hello and Welcome) gives
// each direction its own key; every message is sealed with
// ChaCha20-Poly1305-IETF under a counter nonce, one counter per direction and
// channel. A sealed message is the 8-byte little-endian counter, then the
// ciphertext and its 16-byte tag. A message that was forged, altered, moved to
// another channel or replayed does not open.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/limits.h"

namespace ef::net {

using Bytes = std::vector<std::uint8_t>;
using PublicKey = std::array<std::uint8_t, 32>;

// Bytes from the operating system's secure random source (for secrets such as seat tokens).
void secureRandom(std::span<std::uint8_t> out);
// Lower-case hexadecimal digits, two for each byte.
std::string hexText(std::span<const std::uint8_t> bytes);
// kSeatTokenBytes hexadecimal digits from that source: 128 bits nobody guesses from others seen.
std::string secureToken();

// A fresh X25519 key pair.
class KeyPair {
public:
    KeyPair();
    const PublicKey& publicKey() const { return public_; }

private:
    friend class Seal;
    PublicKey public_{};
    std::array<std::uint8_t, 32> secret_{};
};

class Seal {
public:
    enum class Side { Client, Server };
    static constexpr std::size_t kOverhead = 8 + 16;

    // The seal of one connection; nullopt when the other side's key is unusable.
    static std::optional<Seal> agree(Side side, const KeyPair& mine, const PublicKey& theirs);

    // Clears `out` and writes the sealed message into it.
    void seal(std::uint8_t channel, std::span<const std::uint8_t> message, Bytes& out);
    // Clears `out` and writes the message into it; false for anything this
    // side did not seal with this key, in this order, on this channel. On the
    // reliable channel every counter comes exactly once, in order; on the state
    // channel a counter may be skipped (lost datagrams), never repeated.
    bool open(std::uint8_t channel, std::span<const std::uint8_t> sealed, Bytes& out);

private:
    std::array<std::uint8_t, 32> tx_{}, rx_{};
    std::array<std::uint64_t, kChannelCount> nextSent_{}, nextReceived_{};
};

}  // namespace ef::net
