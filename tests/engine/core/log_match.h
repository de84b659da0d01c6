#pragma once
// Whether a captured log holds an error line naming every given piece (a file, an object, a
// reason): the damaged-input tests check that an error says what is wrong and where, whatever the
// sentence around it. The engine and game tests share it.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

template <class Parts> bool AnErrorHasAll(const engine::LogCapture& log, const Parts& parts) {
  for (const engine::LogLine& l : log.Lines()) {
    if (l.level != engine::LogLevel::Error) continue;
    bool all = true;
    for (const auto& p : parts) all &= l.text.find(p) != std::string::npos;
    if (all) return true;
  }
  return false;
}

inline bool AnErrorHasAll(const engine::LogCapture& log, std::initializer_list<std::string> parts) {
  return AnErrorHasAll<std::initializer_list<std::string>>(log, parts);
}

inline bool AnErrorHas(const engine::LogCapture& log, std::initializer_list<std::string_view> parts) {
  return AnErrorHasAll(log, parts);
}

}  // namespace testing_support
