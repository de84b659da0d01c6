#include "engine/render/png_writer.h"

#include <stb/stb_image_write.h>

#include "engine/core/log.h"

namespace engine {

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    LogErrorF("render: {} not written: the image is empty", file);
    return false;
  }
  const int stride = width * 4;
  // A negative stride starting from the last row flips the image without a copy.
  const uint8_t* lastRow = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
  if (!stbi_write_png(file.c_str(), width, height, 4, lastRow, -stride)) {
    LogErrorF("render: {} could not be written (does its folder exist and is it writable?)", file);
    return false;
  }
  return true;
}

}  // namespace engine
