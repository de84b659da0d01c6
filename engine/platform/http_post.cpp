/*
 * Decides whether an address may receive posted data. CollectorUrlProblem works on a lower-cased
 * copy, strips the scheme, refuses a user name and lets HostOf cut out the host; plain http passes
 * only when IsLoopbackHost accepts that host. The first check that fails supplies the returned
 * text.
 */
#include "engine/platform/http_post.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The host of "scheme://host[:port][/…]" without its port; brackets kept for IPv6.
std::string_view HostOf(std::string_view rest) {
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    return close == std::string_view::npos ? std::string_view() : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 written as four decimal parts.
  if (host.substr(0, 4) != "127.") return false;
  int parts = 2;  // "127" and the one after the first dot
  bool digit = false;
  for (char c : host.substr(4)) {
    if (c == '.') {
      if (!digit) return false;
      ++parts;
      digit = false;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else {
      return false;
    }
  }
  return parts == 4 && digit;
}

}  // namespace

std::string CollectorUrlProblem(std::string_view url) {
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f) return "the address has spaces or characters that must be percent-encoded";
  // `rest` and `host` are views into this string, so it must outlive them.
  const std::string lower = Lower(url);
  std::string_view rest;
  bool secure = false;
  if (lower.rfind("https://", 0) == 0) {
    rest = std::string_view(lower).substr(8);
    secure = true;
  } else if (lower.rfind("http://", 0) == 0) {
    rest = std::string_view(lower).substr(7);
  } else {
    return "the address must start with https://";
  }
  // HostOf cuts at the first colon, so a user name and password ahead of the real host would
  // otherwise be taken for the host.
  if (rest.substr(0, rest.find_first_of("/?#")).find('@') != std::string_view::npos)
    return "the address must not carry a user name";
  const std::string_view host = HostOf(rest);
  if (host.empty()) return "the address has no host";
  if (!secure && !IsLoopbackHost(host))
    return "plain http is allowed only to this machine (127.0.0.1, [::1], localhost); use https";
  return {};
}

}  // namespace engine
