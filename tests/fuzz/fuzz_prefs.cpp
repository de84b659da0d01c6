// The preference store as found on disk: any file loads (what can be read of it), and what the
// store then saves must read back without a single complaint: it never writes what it rejects.
// The saved money record is parsed the way the game reads it.
#include <cstdio>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/common/transform_dictionary.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedApp();
  fuzz::EmptyScratch();
  const std::string& dir = fuzz::ScratchFolder();
  std::ofstream(dir + "/prefs.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::PrefStore store(dir);
  std::string error;
  (void)game::TransformDictionary::FromJson(store.GetString("data_center"), error);
  store.SetInt("Level", store.GetInt("Level", 1));
  if (!store.Save()) std::abort();
  engine::LogCapture log;
  engine::PrefStore again(dir);
  if (log.Errors() != 0) {
    std::fprintf(stderr, "the store wrote a file it then refused: %s\n", log.Lines().front().text.c_str());
    std::abort();
  }
  return 0;
}
