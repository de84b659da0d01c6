/*
 * Walks a font's header and table directory, checking each range against the file size before
 * reading it, and returns the first problem as text or an empty string. It looks at where tables
 * lie and which exist, not at their contents.
 */
#include "engine/ui/font_check.h"

#include <cstdint>
#include <set>

#include <fmt/format.h>

namespace engine {

namespace {

// Font files are big-endian: 00 01 00 00 reads as 0x00010000. The caller must have checked that
// four bytes exist at this position.
uint32_t Read32(std::string_view b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t Read16(std::string_view b, size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return (uint32_t{p[0]} << 8) | uint32_t{p[1]};
}

// Replaces unprintable bytes, so a damaged tag can still go into a message.
std::string TagText(std::string_view b, size_t at) {
  std::string tag(b.substr(at, 4));
  for (char& c : tag)
    if (c < 0x20 || c > 0x7E) c = '?';
  return tag;
}

}  // namespace

std::string FontProblem(std::string_view bytes) {
  if (bytes.size() < 12) return fmt::format("truncated: {} bytes, too short for a font", bytes.size());
  size_t directory = 0;
  if (bytes.substr(0, 4) == "ttcf") {
    // A collection: the first face is the one read.
    if (bytes.size() < 16) return fmt::format("truncated: {} bytes, too short for a font collection", bytes.size());
    directory = Read32(bytes, 12);
    // The size is at least 16 here, so the subtraction cannot wrap; passing leaves room for the
    // 12-byte header read next.
    if (directory > bytes.size() - 12)
      return fmt::format("truncated: {} bytes, its first face starts at byte {}", bytes.size(), directory);
  }
  const uint32_t version = Read32(bytes, directory);
  if (version != 0x00010000 && bytes.substr(directory, 4) != "true" && bytes.substr(directory, 4) != "OTTO")
    return "not a TrueType or OpenType font";
  const size_t tables = Read16(bytes, directory + 4);
  const size_t records = directory + 12;
  // Ten tables need 12 + 160 = 172 bytes when the directory starts at 0.
  if (records + tables * 16 > bytes.size())
    return fmt::format("truncated: {} bytes, its table directory of {} tables needs {}", bytes.size(), tables,
                       records + tables * 16);
  std::set<std::string> found;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = records + i * 16;
    const std::string tag = TagText(bytes, record);
    // Offset plus length is summed in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 and pass
    // the check.
    const uint64_t end = uint64_t{Read32(bytes, record + 8)} + Read32(bytes, record + 12);
    if (end > bytes.size())
      return fmt::format("truncated: {} bytes, its table {} ends at byte {}", bytes.size(), tag, end);
    found.insert(tag);
  }
  for (const char* needed : {"cmap", "head", "hhea", "hmtx"})
    if (!found.count(needed)) return fmt::format("damaged: it has no {} table", needed);
  // Tags are always four characters, hence the trailing space in "CFF ".
  if (!(found.count("glyf") && found.count("loca")) && !found.count("CFF "))
    return "damaged: it has no glyph outlines (neither glyf and loca nor CFF tables)";
  return {};
}

}  // namespace engine
