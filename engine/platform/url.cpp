/*
 * Decides whether an address may leave the program and hands accepted ones to the current opener.
 * Refusal makes the whole decision and returns the reason as text, empty meaning accepted;
 * IsOpenableUrl and OpenUrl both rest on it, so they cannot disagree. The opener is one
 * process-wide function that SetUrlOpener swaps, and while it is empty, addresses go to SDL.
 */
#include "engine/platform/url.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr size_t kMaxUrlLength = 2048;

bool SdlOpen(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogErrorF("OpenUrl: the system could not open {}: {}", url, SDL_GetError());
    return false;
  }
  return true;
}

// The function-local static is built on first use, so an opener can be installed even during
// static initialisation.
UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// Why `url` is refused, or empty when it is fine.
std::string_view Refusal(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength) return "the address is longer than 2048 characters";
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f)
      return "the address has spaces, control characters or non-ASCII bytes (percent-encode them)";
  }
  constexpr std::string_view kScheme = "https://";
  if (url.size() < kScheme.size()) return "only https:// addresses are opened";
  // kScheme is lower case, so folding the address alone makes the match ignore case; the length
  // test above keeps url[i] in range.
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return "only https:// addresses are opened";

  std::string_view rest = url.substr(kScheme.size());
  // With no path, query or fragment, end is npos and substr keeps everything. From "host:8443/x"
  // the authority is "host:8443".
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  if (authority.find('@') != std::string_view::npos) return "addresses with a user name are not opened";
  if (authority.find('\\') != std::string_view::npos) return "the host has a backslash";

  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    // For "[::1]:443" close is 4, the text checked is "::1" and port becomes "443". A close of 1
    // means empty brackets.
    size_t close = host.find(']');
    if (close == std::string_view::npos || close == 1) return "the bracketed IPv6 host is not closed";
    for (char c : host.substr(1, close - 1))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
        return "the IPv6 host has a bad character";
    std::string_view after = host.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return "unexpected text after the IPv6 host";
      port = after.substr(1);
      if (port.empty()) return "the port is empty";
    }
  } else {
    // The split is at the first colon, so a second one lands in port and fails the digit test.
    size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return "the port is empty";
    }
    if (host.empty()) return "the address has no host";
    for (char c : host)
      if (!IsHostChar(c)) return "the host may only hold letters, digits, '-' and '.'";
    if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string_view::npos)
      return "the host is malformed";
  }
  // At most five digits keep value at or below 99999, so the sum cannot overflow. An absent port
  // passes.
  if (port.size() > 5) return "the port is not a number from 1 to 65535";
  long value = 0;
  for (char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return "the port is not a number from 1 to 65535";
    value = value * 10 + (c - '0');
  }
  if (!port.empty() && (value < 1 || value > 65535)) return "the port is not a number from 1 to 65535";
  return {};
}

}  // namespace

bool IsOpenableUrl(std::string_view url) { return Refusal(url).empty(); }

bool OpenUrl(std::string_view url) {
  std::string_view why = Refusal(url);
  if (!why.empty()) {
    // The address may hold anything; log at most a bounded, printable prefix of it.
    std::string shown;
    for (char c : url.substr(0, 200)) {
      auto u = static_cast<unsigned char>(c);
      shown += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    LogErrorF("OpenUrl refused \"{}\": {}", shown, why);
    return false;
  }
  // A string_view need not end in a null, which SDL's C string needs, so the text is copied.
  std::string text(url);
  const UrlOpener& opener = Opener();
  return opener ? opener(text) : SdlOpen(text);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
  UrlOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace engine
