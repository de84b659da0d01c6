/*
 * Two gates for outside data, each reporting failure through a bool and `error`. ParseJsonText
 * clears its output, checks the byte count, scans the raw text for nesting and only then lets the
 * parser build a value, turning its exceptions into messages. ReadWholeFile checks the path, then
 * the size on disk, and reads only after both pass; its text can then go to ParseJsonText.
 */
#include "engine/core/json_text.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/path_check.h"

namespace engine {

// One loop over the bytes without recursion, so its own stack use does not grow with the nesting.
// For "[[1]]" with maxDepth 1, the second bracket raises depth to 2 and byte 1 is reported; a
// depth equal to the limit passes.
std::string JsonDepthProblem(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return fmt::format("nested more than {} deep (at byte {})", maxDepth, i);
    } else if (c == ']' || c == '}') {
      --depth;  // unbalanced closers are the parser's to report
    }
  }
  return {};
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
  out = nullptr;
  if (text.size() > kJsonMaxBytes) {
    error = fmt::format("{} bytes of text, more than the {} read", text.size(), kJsonMaxBytes);
    return false;
  }
  if (std::string problem = JsonDepthProblem(text, maxDepth); !problem.empty()) {
    error = std::move(problem);
    return false;
  }
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    error = fmt::format("not valid JSON (at byte {})", e.byte);
  } catch (const nlohmann::json::out_of_range& e) {
    // The library's text names the number ("number overflow parsing '1e309'"); its code prefix
    // means nothing to whoever fixes the file.
    std::string what = e.what();
    // Cuts up to and including the "] " that ends the library's code; without that mark the
    // message is kept whole.
    if (size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    error = "a number is out of range (" + what + ")";
  } catch (const std::exception& e) {
    error = fmt::format("not valid JSON ({})", e.what());
  }
  out = nullptr;
  return false;
}

bool ReadWholeFile(const std::string& file, std::string& out, std::string& error, size_t maxBytes) {
  out.clear();
  if (std::string problem = FileProblem(file); !problem.empty()) {
    error = std::move(problem);
    return false;
  }
  std::error_code ec;
  // The error_code overload reports failure through `ec` instead of throwing.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "cannot be opened (" + ec.message() + ")";
    return false;
  }
  if (size > maxBytes) {
    error = fmt::format("{} bytes, more than the {} read", size, maxBytes);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = "could not be read";
    return false;
  }
  return true;
}

}  // namespace engine
