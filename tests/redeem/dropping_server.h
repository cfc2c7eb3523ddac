#pragma once
// A loopback server that takes each HTTP request and then drops the connection: at once, or in the
// middle of its answer (the headers promise more body than is sent). Counts the requests it read.
#include <atomic>
#include <string>
#include <thread>

namespace redeemtest {

class DroppingServer {
 public:
  enum class Drop { BeforeAnswer, MidAnswer };

  explicit DroppingServer(Drop drop);
  ~DroppingServer();
  DroppingServer(const DroppingServer&) = delete;
  DroppingServer& operator=(const DroppingServer&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
  int Requests() const { return _requests; }

 private:
  void Serve();

  Drop _drop;
  int _listener = -1;
  int _port = 0;
  std::atomic<int> _requests{0};
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

}  // namespace redeemtest
