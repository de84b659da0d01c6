/*
 * Checks a PNG's bytes in order of cost and returns the first problem as a sentence, or an empty
 * string when there is none. Signature and header are read at fixed offsets, then a walk hops from
 * chunk to chunk by their stated lengths. Chunk checksums are not compared and no pixel data is
 * unpacked. The small readers do no bounds checks of their own, so each length test must stay
 * ahead of the reads it covers.
 */
#include "engine/render/png_check.h"

#include <cstdint>
#include <cstring>

#include <fmt/format.h>

namespace engine {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Needs at + 4 <= bytes.size(). Going through unsigned char keeps bytes of 0x80 and above from
// sign-extending into the higher ones.
uint32_t BigEndian(std::string_view bytes, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Bytes other than letters become '?', so a damaged name stays printable in the message and cannot
// match IDAT or IEND.
std::string ChunkName(std::string_view bytes, size_t at) {
  std::string name(bytes.substr(at, 4));
  for (char& c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '?';
  return name;
}

// What a file that is not a PNG most likely is, for the message.
std::string WhatItIs(std::string_view bytes) {
  // A magic past the end of a short file is simply not there (substr would throw on it).
  auto has = [&](size_t at, std::string_view magic) {
    return bytes.size() >= at && bytes.substr(at, magic.size()) == magic;
  };
  auto starts = [&](std::string_view magic) { return has(0, magic); };
  if (starts("\xFF\xD8\xFF")) return " (it is a JPEG)";
  if (starts("GIF8")) return " (it is a GIF)";
  if (starts("BM")) return " (it looks like a BMP)";
  if (starts("RIFF") && has(8, "WEBP")) return " (it is a WebP)";
  // Skips byte 0, so a file with only its first byte or its line-ending bytes altered is still
  // recognised.
  if (bytes.size() >= 4 && bytes.substr(1, 3) == "PNG") return " (its PNG signature is damaged)";
  return "";
}

}  // namespace

std::string PngProblem(std::string_view bytes, int maxSide) {
  if (bytes.empty()) return "not a PNG (the file is empty)";
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return "not a PNG: it does not start with the PNG signature" + WhatItIs(bytes);
  // The header: the first chunk, 13 bytes of IHDR.
  if (bytes.size() < 8 + 8 + 13 + 4)
    return fmt::format("truncated: {} bytes, too short for the PNG header", bytes.size());
  if (BigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR")
    return fmt::format("damaged PNG header: the first chunk is {} of {} bytes, not IHDR of 13", ChunkName(bytes, 12),
                       BigEndian(bytes, 8));
  const uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
  if (width == 0 || height == 0) return fmt::format("damaged PNG header: {} x {} pixels", width, height);
  if (width > static_cast<uint32_t>(maxSide) || height > static_cast<uint32_t>(maxSide))
    return fmt::format("{} x {} pixels, too large: a picture may be at most {} pixels on a side", width, height,
                       maxSide);
  bool hasData = false;
  for (size_t at = 8; at < bytes.size();) {
    if (bytes.size() - at < 12)
      return fmt::format("truncated: {} bytes, it ends inside a chunk header at byte {}", bytes.size(), at);
    const uint64_t length = BigEndian(bytes, at);
    const std::string name = ChunkName(bytes, at + 4);
    // The check above keeps this subtraction from wrapping; 12 is length, name and checksum.
    if (length > bytes.size() - at - 12)
      return fmt::format("truncated: {} bytes, its chunk {} at byte {} needs {}", bytes.size(), name, at, length + 12);
    if (name == "IDAT") hasData = true;
    // Bytes after IEND are ignored.
    if (name == "IEND") {
      if (!hasData) return "damaged: it holds no image data (no IDAT chunk)";
      return {};
    }
    // IHDR at 8 with 13 bytes leads to 33.
    at += static_cast<size_t>(length) + 12;
  }
  return fmt::format("truncated: {} bytes, it ends before the PNG's end chunk (IEND)", bytes.size());
}

}  // namespace engine
