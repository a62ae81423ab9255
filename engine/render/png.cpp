/*
 * Builds a PNG in memory and writes it to disk. encodePng() lays out the signature and then the
 * header, pixel and end chunks, with zlib compressing the rows and computing the checksums.
 * writePng() checks the image first, because encodePng() reads width * height * 4 bytes without
 * testing the buffer's size.
 */
#include "engine/render/png.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include <zlib.h>

#include "engine/core/log.h"

namespace ef {
namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    // PNG integers are big-endian, so the top byte goes first: 300 becomes 0, 0, 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length is written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<unsigned char> encodePng(const Image& image) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> out(kSignature, kSignature + 8);

    std::vector<unsigned char> header;
    put32(header, static_cast<std::uint32_t>(image.width));
    put32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    chunk(out, "IHDR", header.data(), header.size());

    // Each row: filter type 0 (none), then the pixels.
    std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<unsigned char> raw;
    // The extra byte per row is for the filter type: a 2x2 image has a stride of 8 and takes 18
    // bytes.
    raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const unsigned char* row = image.rgba.data() + static_cast<std::size_t>(y) * stride;
        raw.insert(raw.end(), row, row + stride);
    }
    // Worst-case size for the buffer; compress2 replaces it with the real size, which is why the
    // chunk below uses packedSize and not packed.size().
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    chunk(out, "IDAT", packed.data(), packedSize);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

bool writePng(const std::string& path, const Image& image) {
    // The factors are widened before multiplying, so a large image does not overflow int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        log::error("screenshot: no image to write to " + path, "render");
        return false;
    }
    std::vector<unsigned char> bytes = encodePng(image);
    if (bytes.empty()) {
        log::error("screenshot: cannot compress the image for " + path, "render");
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // Buffered bytes may fail to reach the disk until the close, so its result counts too.
    // release() hands the file over to that call and prevents a second close; after a short write
    // the unique_ptr closes it instead.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fclose(file.release()) != 0) {
        log::error("screenshot: cannot write " + path, "render");
        return false;
    }
    log::info("screenshot written to " + path, "render");
    return true;
}

}  // namespace ef
