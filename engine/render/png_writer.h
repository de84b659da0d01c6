#pragma once
// Writing RGBA8 pixels as a PNG file (screenshots, test output).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// `rgba` holds bottom-up rows (GL order); the file is written top-down as viewers expect.
// False, with a log line naming `file`, when it cannot be written.
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace engine
