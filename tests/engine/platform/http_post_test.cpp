// Which addresses analytics may be sent to: https anywhere, plain http only to this machine.
#include <gtest/gtest.h>

#include "engine/platform/http_post.h"

namespace {

TEST(CollectorUrl, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://collect.example.com/batch", true},
      {"HTTPS://collect.example.com:8443", true},
      {"http://127.0.0.1:8765/", true},
      {"http://127.10.0.3/", true},
      {"http://localhost:9000/in", true},
      {"http://[::1]:9000/", true},
      {"http://collect.example.com/", false},    // unencrypted over a network
      {"http://127.0.0.1.example.com/", false},  // looks like loopback, is not
      {"http://127.0.0/", false},                // three parts: not an address of the loopback net
      {"http://localhost.example.com/", false},
      {"http://[::2]/", false},
      {"https://user:pw@collect.example.com/", false},
      {"http://evil.example.com@127.0.0.1/", false},
      {"ftp://collect.example.com/", false},
      {"collect.example.com", false},
      {"https://", false},
      {"https://collect.example.com/a b", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const std::string why = engine::CollectorUrlProblem(c.url);
    EXPECT_EQ(why.empty(), c.allowed) << c.url << ": " << why;
  }
}

TEST(CollectorUrl, APosterRefusesAnAddressItMayNotSendToAndStartsNothing) {
  auto poster = engine::HttpPoster::Create();
  EXPECT_FALSE(poster->Start("http://collect.example.com/", "{}"));
  EXPECT_FALSE(poster->Busy());
  EXPECT_FALSE(poster->Poll().has_value());
}

}  // namespace
