// The browser game's page from the server's own origin: its files with their types, nothing outside
// the folder, and the game's endpoints unchanged beside it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

#include "server_fixture.h"

namespace {

using servertest::ServerTest;

class WebRootTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The page folder sits one level below the data folder, so the secret file written beside it
    // is exactly what one step up from the web root would reach.
    root = dataDir->File("page");
    std::filesystem::create_directories(root);
    std::ofstream(root + "/index.html") << "<canvas id=canvas></canvas>";
    // The explicit length of 4 keeps the leading zero byte; built from the bare literal, the
    // string would end at that byte and be empty.
    std::ofstream(root + "/mergecubes.wasm") << std::string("\0asm", 4);
    std::ofstream(dataDir->File("secret.txt")) << "not for the page";
    redeemserver::ServerOptions options;
    options.webRoot = root;
    StartServer(options);
  }
  std::string root;
};

TEST_F(WebRootTest, ServesThePageAndKeepsTheEndpoints) {
  httplib::Client client(server->BaseUrl());
  auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<canvas id=canvas></canvas>");
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
  auto wasm = client.Get("/mergecubes.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->status, 200);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");  // streamed compilation
  // The climb out is tried plainly and percent-encoded (%2e is a dot); the third name simply does
  // not exist in the folder. Any status but 200 will do.
  for (const char* outside : {"/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"}) {
    auto res = client.Get(outside);
    ASSERT_TRUE(res) << outside;
    EXPECT_NE(res->status, 200) << outside;
    EXPECT_EQ(res->body.find("not for the page"), std::string::npos) << outside;
  }
  // A web root at "/" must not swallow the game's own paths.
  auto clock = client.Get("/timestamp");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->status, 200);
}

}  // namespace
