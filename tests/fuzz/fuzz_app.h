#pragma once
// What every fuzz target shares: one App over the shipped assets with every engine module and
// game type installed (so scenes and templates meet the real component listings), made once, its
// log kept off standard error so libFuzzer's own output stays readable.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "game/install.h"

namespace fuzz {

inline engine::App& SharedApp() {
  static std::unique_ptr<engine::App> app = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::SetLogEcho(false);
    engine::AppConfig cfg;
    cfg.assetsDir = SC_ASSETS_DIR;
    cfg.hasSeed = true;
    cfg.seed = 1;
    auto a = std::make_unique<engine::App>(cfg);
    game::InstallAll(*a);
    return a;
  }();
  return *app;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A private scratch folder (in memory where the machine has /dev/shm), emptied before each use.
inline const std::string& ScratchFolder() {
  static const std::string dir = [] {
    std::string base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/sc-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern.data()));
  }();
  return dir;
}

inline void EmptyScratch() {
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(ScratchFolder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

}  // namespace fuzz
