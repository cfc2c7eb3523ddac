/*
 * Listens on a loopback port and handles one connection at a time on its own thread: read a whole
 * request, count it, perhaps send half an answer, close. The constructor binds and then starts the
 * thread; the destructor raises the stop flag and joins before it closes the socket, so the loop
 * never polls a closed one. The counter and the flag are atomic because two threads use them.
 */
#include "redeem/dropping_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace redeemtest {
namespace {

// Reads one request: the headers and as much body as they announce.
bool ReadRequest(int fd) {
  std::string text;
  char buffer[4096];
  size_t bodyStart = std::string::npos, length = 0;
  while (true) {
    pollfd wait{fd, POLLIN, 0};
    // Two seconds of silence end the read, so an idle client cannot hold up the destructor's join
    // for good.
    if (poll(&wait, 1, 2000) <= 0) return false;
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    text.append(buffer, static_cast<size_t>(got));
    if (bodyStart == std::string::npos) {
      // Searches all the text so far, because the blank line may be split between two reads.
      size_t end = text.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      bodyStart = end + 4;
      size_t header = text.find("Content-Length: ");
      if (header == std::string::npos) header = text.find("content-length: ");
      // A match past the blank line belongs to the body and is ignored; 16 is the length of the
      // header name with its colon and space.
      if (header != std::string::npos && header < end)
        length = std::strtoul(text.c_str() + header + 16, nullptr, 10);
    }
    if (text.size() >= bodyStart + length) return true;
  }
}

}  // namespace

DroppingServer::DroppingServer(Drop drop) : _drop(drop) {
  _listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at 0, so the system picks a free one and getsockname reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // On a failure the port stays 0, so the test's requests fail to connect and say so.
  if (bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 || listen(_listener, 16) != 0)
    std::perror("dropping server");
  else
    _port = ntohs(address.sin_port);
  _thread = std::thread([this] { Serve(); });
}

DroppingServer::~DroppingServer() {
  _stop = true;
  _thread.join();
  close(_listener);
}

void DroppingServer::Serve() {
  while (!_stop) {
    pollfd wait{_listener, POLLIN, 0};
    // The short wait lets the loop notice the stop flag within about 50 ms.
    if (poll(&wait, 1, 50) <= 0) continue;
    int fd = accept(_listener, nullptr, nullptr);
    if (fd < 0) continue;
    if (ReadRequest(fd)) {
      ++_requests;
      if (_drop == Drop::MidAnswer) {
        const std::string half =
            "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\nContent-Type: text/plain\r\n\r\nFCwEeYSoLp5l";
        (void)!write(fd, half.data(), half.size());
      }
    }
    close(fd);
  }
}

}  // namespace redeemtest
