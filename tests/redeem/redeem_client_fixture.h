#pragma once
// A redeem client on the headless engine: settings for a loopback server, a client object on a
// node, the virtual clock, and a bridge that records the uploaded events.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/node.h"
#include "redeem/jex_bridge.h"
#include "redeem/jex_sdk.h"
#include "support/test_env.h"

namespace redeemtest {

inline constexpr const char* kKey = "k3y-0f-16-chars!";

struct UploadedEvent {
  std::string name;
  std::map<std::string, std::string> params;
};

class RecordingBridge : public JexNS::JexBridge {
 public:
  explicit RecordingBridge(std::vector<UploadedEvent>* events) : _events(events) {}
  void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& params) override {
    _events->push_back({eventName, params});
  }

 private:
  std::vector<UploadedEvent>* _events;
};

class RedeemClientTest : public testsupport::QuietTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points the settings at `baseUrl` with the test key.
  void UseServer(const std::string& baseUrl, const std::string& key = kKey);
  // A client object on a new node (its Awake counts the start and asks the clock).
  JexNS::JexSdk* CreateSdk();
  void DestroySdk();
  JexNS::InitInfo Info() const;
  // Runs frames until `done` or `seconds` of virtual time (while a request to a real server is in
  // flight, the backend keeps virtual time from running ahead of real time).
  template <typename Done>
  bool RunUntil(Done done, double seconds);

  std::unique_ptr<platform::HeadlessBackend> backend;
  std::vector<UploadedEvent> events;
  platform::Node* sdkNode = nullptr;
};

template <typename Done>
bool RedeemClientTest::RunUntil(Done done, double seconds) {
  for (double t = 0; t < seconds; t += platform::HeadlessBackend::kDefaultStep) {
    if (done()) return true;
    backend->Step();
  }
  return done();
}

}  // namespace redeemtest
