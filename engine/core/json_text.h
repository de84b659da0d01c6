#pragma once
// Reading JSON text that comes from outside the program (authored files, the preference store,
// recordings): never throws, and refuses before parsing anything nested deeper than a limit, so no
// later walk of the value (copying, dumping it into an error message, reading it field by field)
// can run out of stack, whatever the file holds.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Deep enough for any file the game authors (scenes nest objects 64 deep, two levels each), far
// below what a recursive walk of the value can take on a phone's main-thread stack.
inline constexpr int kJsonMaxDepth = 200;
// The largest JSON text read at all; the biggest shipped file is a few MB of glTF.
inline constexpr size_t kJsonMaxBytes = size_t{64} << 20;

// Empty when `text` nests arrays and records no deeper than `maxDepth` (strings are skipped, so
// brackets inside them do not count); otherwise what is wrong and at which byte.
std::string JsonDepthProblem(std::string_view text, int maxDepth = kJsonMaxDepth);

// Parses `text` into `out`. On failure `out` is null and `error` says why: too large, nested too
// deep, not valid JSON (with the byte where it breaks), or a number out of range (such as 1e309).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth = kJsonMaxDepth);

// The whole file (text or bytes); false with `error` set when it is missing, is not a regular file
// (a folder, a loop of symbolic links: see FileProblem), cannot be opened or is larger than
// `maxBytes`. Never throws.
bool ReadWholeFile(const std::string& file, std::string& out, std::string& error, size_t maxBytes = kJsonMaxBytes);

}  // namespace engine
