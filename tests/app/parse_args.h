#pragma once
// The command line as the executable gets it: "swingcut" and then `args`, parsed.
#include <string>
#include <vector>

#include "app/options.h"

inline app::ParseResult ParseArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "swingcut");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return app::ParseOptions(static_cast<int>(args.size()), argv.data());
}
