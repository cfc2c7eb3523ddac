/*
 * Feeds one request, held in memory, to the HTTP library and sends the answer over the
 * connection's socket. Reads move a cursor through the bytes and don't touch the socket; the
 * address queries ask the kernel about the same socket.
 */
#include "request_stream.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace redeemserver {
namespace {

// Numeric flags avoid a name lookup. On failure ip and port keep the caller's values.
void AddressOf(const sockaddr_storage& address, socklen_t size, std::string& ip, int& port) {
  char host[NI_MAXHOST] = {};
  char service[NI_MAXSERV] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), size, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  ip = host;
  port = std::atoi(service);
}

}  // namespace

ssize_t RequestStream::read(char* ptr, size_t size) {
  // Once the bytes are used up the count is 0, which the reader takes as the end of the stream.
  const size_t count = std::min(size, _request.size() - _read);
  std::memcpy(ptr, _request.data() + _read, count);
  _read += count;
  return static_cast<ssize_t>(count);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
  // The socket's send time-out bounds a peer that stops reading.
  size_t sent = 0;
  while (sent < size) {
    // The kernel may take only part of the buffer, so the loop goes on from sent. MSG_NOSIGNAL
    // turns a closed peer into an error instead of SIGPIPE.
    ssize_t n = ::send(_socket, ptr + sent, size - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    sent += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(sent);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getpeername(_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    AddressOf(address, size, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    AddressOf(address, size, ip, port);
}

}  // namespace redeemserver
