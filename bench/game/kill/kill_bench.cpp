// kill -9 at random frames and inside saves of an autoplay run, many times over on one data
// folder; prints the figures and fails on the first broken promise (see tests/support/kill_harness.h).
//
//   bench_kill_harness [KILLS=1000] [SEED=1] [DATA_DIR=a fresh temporary folder]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/kill_harness.h"

int main(int argc, char** argv) {
  kill_harness::Settings s;
  s.assetsDir = SC_ASSETS_DIR;
  s.kills = argc > 1 ? std::atoi(argv[1]) : 1000;
  s.seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  std::string pattern = (std::filesystem::temp_directory_path() / "sc-kill-XXXXXX").string();
  s.dataDir = argc > 3 ? argv[3] : std::string(mkdtemp(pattern.data()));
  std::printf("data folder: %s\n", s.dataDir.c_str());
  kill_harness::Result r = kill_harness::Run(s);
  std::printf("%s\n", kill_harness::Describe(r).c_str());
  return r.violations.empty() && r.kills == s.kills ? 0 : 1;
}
