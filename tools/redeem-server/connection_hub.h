#pragma once
// Every open connection of the server, watched by one thread until a whole request has arrived;
// only then does a worker serve it. A silent or trickling connection therefore never holds a
// worker: it is dropped after the idle time without a request, or after the request time-out
// with a request still incomplete. When the connections held reach their cap, the one idle
// longest is dropped first to make room. Requests sent back to back on one connection are served
// in order.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace httplib {
class ThreadPool;
}

namespace redeemserver {

class ConnectionHub {
 public:
  using Clock = std::chrono::steady_clock;
  struct Limits {
    size_t maxConnections = 1024;
    std::chrono::milliseconds idle{3000};     // without a byte of a next request
    std::chrono::milliseconds request{5000};  // from a request's first byte to its last
    std::chrono::milliseconds write{3000};    // for a peer to take the answer
    size_t maxBody = size_t{256} * 1024;
    int workers = 32;
  };
  // Serves one whole request that began to arrive at `began`; true when the connection stays open.
  using Serve = std::function<bool(int socket, std::string_view request, Clock::time_point began)>;

  ConnectionHub(Limits limits, Serve serve);
  ~ConnectionHub();
  ConnectionHub(const ConnectionHub&) = delete;
  ConnectionHub& operator=(const ConnectionHub&) = delete;

  // Takes over an accepted socket (from any thread); the hub closes it.
  void Adopt(int socket);
  // Closes every connection once the requests being served are answered.
  void Stop();

 private:
  struct Connection {
    int socket = -1;
    std::string buffer;
    Clock::time_point lastByte;
    std::optional<Clock::time_point> began;  // the first byte of the request being read
    bool continued = false;                  // "100 Continue" sent for this request
    // Refused and answered: what the peer still sends is read and dropped for a moment, so the
    // answer is not lost to a reset.
    std::optional<Clock::time_point> closing;
    bool busy = false;  // with a worker
  };
  struct Returned {
    Connection* connection;
    bool keep;
  };

  void Loop();
  void Read(Connection& connection);
  void Examine(Connection& connection);
  void Work(Connection& connection);
  void TakeReturned();
  void TakeNew();
  void Sweep();
  void Close(int socket);
  void Refuse(Connection& connection, int status, const std::string& reason);
  // Makes room for one more connection; false when every held one is being served.
  bool DropOldest();
  void Wake();

  Limits _limits;
  Serve _serve;
  std::unique_ptr<httplib::ThreadPool> _workers;
  int _wake = -1;
  std::unordered_map<int, std::unique_ptr<Connection>> _connections;  // the hub thread's own
  std::mutex _mutex;                                                  // guards the two below
  std::vector<int> _new;
  std::vector<Returned> _returned;
  std::atomic<bool> _stopping{false};
  std::thread _thread;
};

}  // namespace redeemserver
