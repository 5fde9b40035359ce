/*
 * Writes small PNG and WAV files byte by byte, so tests need no shipped art. writePng packs rows
 * with zlib and wraps them in chunks built by chunk and put32. writeSolidPng feeds writePng a
 * single colour, and writeWav wraps a square wave in a RIFF header. Each writer returns whether
 * the stream was still good after writing.
 */
#pragma once
// Small writers for test inputs: an RGBA PNG and a 16-bit PCM WAV, so tests need no art.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testfiles {

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Writes the value big-endian, the byte order PNG uses for its lengths, sizes and CRCs.
inline void put32(std::string& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out += char((v >> (8 * i)) & 255);
}

// The length counts only the data, while the CRC covers the four type bytes and the data, so the
// empty IEND chunk comes to twelve bytes.
inline void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out,
          std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// Writes `pixels` (row by row, width*height of them) as an 8-bit RGBA PNG.
inline bool writePng(const std::string& path, int width, int height,
                     const std::vector<Rgba>& pixels) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter byte 0, so a row is 1 + 4*width bytes; pixels must hold at
        // least width*height entries.
        raw += char(0);
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[std::size_t(y) * width + x];
            raw += char(p.r);
            raw += char(p.g);
            raw += char(p.b);
            raw += char(p.a);
        }
    }
    // compressBound sizes a buffer that compress2 cannot overrun, and on success size holds the
    // packed length used to trim it.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                  Z_BEST_SPEED) != Z_OK)
        return false;
    packed.resize(size);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    std::ofstream f(path, std::ios::binary);
    f << out;
    return bool(f);
}

// A one-colour picture.
inline bool writeSolidPng(const std::string& path, int width, int height, Rgba colour) {
    return writePng(path, width, height, std::vector<Rgba>(std::size_t(width) * height, colour));
}

// A short mono 16-bit 22050 Hz tone.
inline bool writeWav(const std::string& path, int samples = 2205) {
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 255);
    };
    std::string data;
    // The square wave has a period of 50 samples, about 441 Hz at 22050 Hz, and the default 2205
    // samples last 0.1 s.
    for (int i = 0; i < samples; ++i)
        le(data, std::uint32_t(std::int16_t((i % 50 < 25) ? 3000 : -3000)) & 0xFFFF, 2);
    std::string out = "RIFF";
    // The RIFF size counts the 36 header bytes that follow it plus the data.
    le(out, std::uint32_t(36 + data.size()), 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);
    le(out, 1, 2);
    le(out, 22050, 4);
    // The byte rate is 22050 samples times 2 bytes per mono 16-bit sample.
    le(out, 44100, 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out += "data";
    le(out, std::uint32_t(data.size()), 4);
    out += data;
    std::ofstream f(path, std::ios::binary);
    f << out;
    return bool(f);
}

}  // namespace testfiles
