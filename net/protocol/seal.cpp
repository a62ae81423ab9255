/*
 * Agrees on one key per direction, then seals and opens messages with a counter kept per channel.
 * seal() puts the counter in front of the ciphertext; open() reads it back, compares it with the
 * next one expected and rebuilds the nonce from it. agree() does not start libsodium itself,
 * because the KeyPair it needs has already done so.
 */
#include "net/protocol/seal.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace ef::net {

namespace {

void ensureSodium() {
    static std::once_flag once;
    // If the start throws, the flag stays unset and the next caller tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    });
}

// The counter, then the channel: a message moved to another channel does not open.
std::array<std::uint8_t, crypto_aead_chacha20poly1305_IETF_NPUBBYTES> nonceOf(std::uint64_t counter,
                                                                             std::uint8_t channel) {
    std::array<std::uint8_t, crypto_aead_chacha20poly1305_IETF_NPUBBYTES> nonce{};
    for (int i = 0; i < 8; ++i) nonce[i] = static_cast<std::uint8_t>(counter >> (8 * i));
    nonce[8] = channel;
    return nonce;
}

}  // namespace

void secureRandom(std::span<std::uint8_t> out) {
    ensureSodium();
    randombytes_buf(out.data(), out.size());
}

std::string hexText(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::string secureToken() {
    std::array<std::uint8_t, kSeatTokenBytes / 2> bits;
    secureRandom(bits);
    return hexText(bits);
}

KeyPair::KeyPair() {
    ensureSodium();
    crypto_kx_keypair(public_.data(), secret_.data());
}

std::optional<Seal> Seal::agree(Side side, const KeyPair& mine, const PublicKey& theirs) {
    Seal seal;
    // The client's receiving key equals the server's sending key and the other way round, so two
    // ends with the same Side could not read each other.
    int result = side == Side::Client ? crypto_kx_client_session_keys(seal.rx_.data(), seal.tx_.data(),
                                                                      mine.public_.data(), mine.secret_.data(),
                                                                      theirs.data())
                                      : crypto_kx_server_session_keys(seal.rx_.data(), seal.tx_.data(),
                                                                      mine.public_.data(), mine.secret_.data(),
                                                                      theirs.data());
    if (result != 0) return std::nullopt;
    return seal;
}

void Seal::seal(std::uint8_t channel, std::span<const std::uint8_t> message, Bytes& out) {
    // A nonce must not repeat under one key, so the counter moves on before anything else can
    // fail. at() throws for a channel outside the table.
    std::uint64_t counter = nextSent_.at(channel)++;
    out.resize(kOverhead + message.size());
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(counter >> (8 * i));
    auto nonce = nonceOf(counter, channel);
    unsigned long long length = 0;
    crypto_aead_chacha20poly1305_ietf_encrypt(out.data() + 8, &length, message.data(), message.size(), nullptr, 0,
                                              nullptr, nonce.data(), tx_.data());
}

bool Seal::open(std::uint8_t channel, std::span<const std::uint8_t> sealed, Bytes& out) {
    out.clear();
    // An empty message seals to exactly kOverhead bytes and opens to an empty out, so only the
    // return value tells success from failure.
    if (channel >= kChannelCount || sealed.size() < kOverhead) return false;
    std::uint64_t counter = 0;
    for (int i = 0; i < 8; ++i) counter |= static_cast<std::uint64_t>(sealed[i]) << (8 * i);
    std::uint64_t& next = nextReceived_[channel];
    // With next at 5, the reliable channel takes 5 alone, while another channel also takes 9 but
    // not 4.
    if (channel == kChannelReliable ? counter != next : counter < next) return false;
    auto nonce = nonceOf(counter, channel);
    out.resize(sealed.size() - kOverhead);
    unsigned long long length = 0;
    if (crypto_aead_chacha20poly1305_ietf_decrypt(out.data(), &length, nullptr, sealed.data() + 8, sealed.size() - 8,
                                                  nullptr, 0, nonce.data(), rx_.data()) != 0) {
        out.clear();
        return false;
    }
    // Moves only after the tag has verified, so a forged counter cannot push the expected one
    // ahead.
    next = counter + 1;
    return true;
}

}  // namespace ef::net
