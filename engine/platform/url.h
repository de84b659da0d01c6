#pragma once
// Opening a web address in the system's browser. Only https addresses are opened; anything else
// (http, file:, javascript:, custom schemes, addresses with spaces or control characters) is
// refused with a log line. The address goes to SDL_OpenURL, never through a shell.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// True when `url` is an absolute https address this layer will open: the scheme "https://" (any
// case), a host of letters, digits, '-' and '.' (or a bracketed IPv6 address) with an optional
// port, no user name, and only printable ASCII after it (other bytes must be percent-encoded).
bool IsOpenableUrl(std::string_view url);

// Opens `url` when IsOpenableUrl accepts it. Returns true when the opener reported success; false
// (with a log line naming the address and the reason) otherwise.
bool OpenUrl(std::string_view url);

// What actually opens an accepted address. The default calls SDL_OpenURL; headless runs install
// one that only logs, tests one that records. Returns the previous opener; an empty function
// restores the default. Process-wide on purpose, like the haptics backend: it is the platform's
// connection, set before any app exists, not state of a run.
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

// Installs an opener for its lifetime and puts the previous one back (tests).
class ScopedUrlOpener {
 public:
  explicit ScopedUrlOpener(UrlOpener opener) : previous_(SetUrlOpener(std::move(opener))) {}
  ~ScopedUrlOpener() { SetUrlOpener(std::move(previous_)); }
  ScopedUrlOpener(const ScopedUrlOpener&) = delete;
  ScopedUrlOpener& operator=(const ScopedUrlOpener&) = delete;

 private:
  UrlOpener previous_;
};

}  // namespace engine
