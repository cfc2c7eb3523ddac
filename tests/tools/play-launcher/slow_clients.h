#pragma once
// Clients that hold a server's connections the slow way, each on its own socket: some trickle a
// request one byte at a time, others send requests back to back and read the answers a little at
// a time, so a worker stays busy writing to them for as long as they run.
#include <atomic>
#include <thread>
#include <vector>

namespace launchertest {

class SlowClients {
 public:
  SlowClients(int port, int trickling, int slowReaders);
  // Stops them all and closes their sockets.
  ~SlowClients();
  SlowClients(const SlowClients&) = delete;
  SlowClients& operator=(const SlowClients&) = delete;

 private:
  void Trickle(const std::vector<int>& sockets);
  void SendRequests(int socket);
  void ReadSlowly(int socket);

  std::atomic<bool> _stop{false};
  std::vector<int> _sockets;
  std::vector<std::thread> _threads;
};

}  // namespace launchertest
