/*
 * Parses a PNG held in memory chunk by chunk, gathers the compressed image data, inflates it in
 * one call and strips each row's leading filter byte to leave packed RGBA. be32 decodes the
 * big-endian lengths, sizes and CRCs that steer the walk.
 */
#pragma once
// Reads back the PNG files the engine writes (RGBA, 8 bits, no filtering).
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace ef::test {

inline std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// False when the file is not such a PNG or a chunk's CRC is wrong.
inline bool readPng(const std::string& path, Image& out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    std::vector<unsigned char> packed;
    // Length, type and CRC take 12 bytes, so this is the smallest chunk that can still follow.
    for (std::size_t pos = 8; pos + 12 <= b.size();) {
        std::uint32_t len = be32(&b[pos]);
        if (pos + 12 + len > b.size()) return false;
        const unsigned char* type = &b[pos + 4];
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes
        // starting at the type.
        if (crc32(0, type, len + 4) != be32(&b[pos + 8 + len])) return false;
        std::string name(type, type + 4);
        if (name == "IHDR") {
            out.width = static_cast<int>(be32(type + 4));
            out.height = static_cast<int>(be32(type + 8));
            // The header data starts at type + 4: bit depth 8, colour type 6 (RGBA) and no
            // interlacing are required.
            if (type[12] != 8 || type[13] != 6 || type[16] != 0) return false;
        } else if (name == "IDAT") {
            packed.insert(packed.end(), type + 4, type + 4 + len);
        } else if (name == "IEND") {
            break;
        }
        pos += 12 + len;
    }
    std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(out.height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // A stream that ends early can still inflate with Z_OK, so the size is compared too.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    out.rgba.clear();
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = &raw[static_cast<std::size_t>(y) * (stride + 1)];
        if (row[0] != 0) return false;
        out.rgba.insert(out.rgba.end(), row + 1, row + 1 + stride);
    }
    return true;
}

}  // namespace ef::test
