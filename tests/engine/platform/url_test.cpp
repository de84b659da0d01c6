/*
 * Checks which addresses may be opened and what becomes of them. OpenUrl tests an address first,
 * then hands it to the installed opener and returns that opener's answer; a refused address is
 * logged and never gets there. Scoped openers stand in for the real one, so no browser starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/url.h"

using namespace engine;

namespace {

TEST(Url, OnlyWellFormedHttpsAddressesAreOpenable) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme may be in either case, and ports, bracketed IPv6 hosts and percent escapes are
  // accepted. Other schemes, user names, spaces, control characters, backslashes, empty host
  // labels, non-ASCII hosts and ports outside 1..65535 are not.
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"HTTPS://Example.COM", true},
      {"https://example.com:8443/terms?lang=en#top", true},
      {"https://[2001:db8::1]/x", true},
      {"https://sub-domain.example.co.uk/a%20b", true},
      {"http://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://user:pw@example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n", false},
      {"https://example.com:0", false},
      {"https://example.com:99999", false},
      {"https://example..com", false},
      {"https://.example.com", false},
      {"https://ex\\ample.com", false},
      {"https://\xe4\xbe\x8b.com", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
  // Well formed but refused for its length alone.
  EXPECT_FALSE(IsOpenableUrl("https://example.com/" + std::string(3000, 'a')));
}

TEST(Url, AcceptedAddressesGoToTheOpenerAndRefusedOnesAreLogged) {
  std::vector<std::string> opened;
  ScopedUrlOpener scoped([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  EXPECT_TRUE(OpenUrl("https://example.com/privacy"));
  EXPECT_FALSE(OpenUrl("http://example.com/terms"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_TRUE(log.Contains("OpenUrl refused \"http://example.com/terms\": only https:// addresses are opened"));
}

TEST(Url, WithoutADisplayAddressesAreLoggedNotOpened) {
  ScopedUrlOpener keep(nullptr);              // restores the default opener afterwards
  // The final 0 keeps a value that is already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // as the test runner sets it
  App app;
  InstallPlatform(app);
  LogCapture log;
  // True although nothing opens: without a display, logging the address counts as success.
  EXPECT_TRUE(OpenUrl("https://example.com/terms"));
  EXPECT_TRUE(log.Contains("would open https://example.com/terms"));
}

TEST(Url, TheOpenersResultIsPassedOn) {
  ScopedUrlOpener failing([](const std::string&) { return false; });
  // The address itself is acceptable, so the false can only come from the opener.
  EXPECT_FALSE(OpenUrl("https://example.com"));
}

}  // namespace
