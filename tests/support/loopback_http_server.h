#pragma once
// An HTTP server on a free loopback port, serving on a thread of its own while it lives. Routes
// are added through Routes() before Start(). Header only: only the tests that link cpp-httplib
// include it.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
 public:
  ~LoopbackHttpServer() {
    if (!_thread.joinable()) return;
    _server.stop();
    _thread.join();
  }
  httplib::Server& Routes() { return _server; }
  void Start() {
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this]() { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
};

}  // namespace testsupport
