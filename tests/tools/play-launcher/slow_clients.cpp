#include "slow_clients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace launchertest {
namespace {

constexpr std::chrono::milliseconds kPace{250};

// A loopback connection whose receive buffer is `receiveBuffer` bytes (0: the system's).
int Connect(int port, int receiveBuffer) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket < 0) return -1;
  if (receiveBuffer > 0) setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  // Sends and reads give up now and then, so each loop sees the stop.
  timeval wait{0, 200000};
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(socket);
    return -1;
  }
  return socket;
}

}  // namespace

SlowClients::SlowClients(int port, int trickling, int slowReaders) {
  std::vector<int> trickle;
  for (int i = 0; i < trickling; ++i)
    if (int socket = Connect(port, 0); socket >= 0) trickle.push_back(socket);
  _sockets = trickle;
  _threads.emplace_back([this, trickle] { Trickle(trickle); });
  for (int i = 0; i < slowReaders; ++i) {
    const int socket = Connect(port, 4096);
    if (socket < 0) continue;
    _sockets.push_back(socket);
    _threads.emplace_back([this, socket] { SendRequests(socket); });
    _threads.emplace_back([this, socket] { ReadSlowly(socket); });
  }
}

SlowClients::~SlowClients() {
  _stop = true;
  for (std::thread& thread : _threads) thread.join();
  for (int socket : _sockets) close(socket);
}

void SlowClients::Trickle(const std::vector<int>& sockets) {
  static const std::string kHead = "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n";
  for (size_t sent = 0; !_stop; ++sent) {
    for (int socket : sockets) (void)send(socket, &kHead[sent % kHead.size()], 1, MSG_NOSIGNAL);
    std::this_thread::sleep_for(kPace);
  }
}

void SlowClients::SendRequests(int socket) {
  std::string burst;
  for (int i = 0; i < 500; ++i) burst += "GET /timestamp HTTP/1.1\r\nHost: x\r\n\r\n";
  // A send cut short by its time-out goes on where it stopped: the requests stay whole.
  size_t at = 0;
  while (!_stop) {
    const ssize_t sent = send(socket, burst.data() + at, burst.size() - at, MSG_NOSIGNAL);
    if (sent > 0) at = (at + static_cast<size_t>(sent)) % burst.size();
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return;
  }
}

void SlowClients::ReadSlowly(int socket) {
  char chunk[2048];
  while (!_stop) {
    const ssize_t got = recv(socket, chunk, sizeof chunk, 0);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return;
    std::this_thread::sleep_for(kPace);
  }
}

}  // namespace launchertest
