/*
 * Runs a table of addresses through UrlPolicy::IsSecureOrLoopback and compares each verdict with
 * the expected one.
 */
#include "platform/net/url_policy.h"

#include <gtest/gtest.h>

TEST(UrlPolicy, HttpsAnywherePlainHttpOnlyToThisMachine) {
  const std::pair<const char*, bool> cases[] = {
      {"https://redeem.example.com", true},
      {"HTTPS://redeem.example.com/api", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost/x", true},
      {"http://[::1]:9000", true},
      {"http://127.0.0.1", true},
      {"http://redeem.example.com", false},
      {"http://127.0.0.1.evil.com", false},
      {"http://127.0.0.1@evil.com", false},
      {"https://user@evil.com", false},
      {"http://localhost:80x", false},
      {"ftp://127.0.0.1", false},
      {"file:///etc/passwd", false},
      {"", false},
      {"127.0.0.1:8080", false},
      {"http://", false},
  };
  for (auto [url, allowed] : cases) EXPECT_EQ(platform::UrlPolicy::IsSecureOrLoopback(url), allowed) << url;
}
