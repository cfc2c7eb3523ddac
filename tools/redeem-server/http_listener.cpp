#include "http_listener.h"

#include <httplib.h>
#include <sys/socket.h>

namespace redeemserver {
namespace {

constexpr int kListenBacklog = 1024;

}  // namespace

int HttpListener::Bind(httplib::Server& server, const std::string& address, int port) {
  int listening = -1;
  server.set_socket_options([&listening](socket_t socket) {
    httplib::default_socket_options(socket);
    listening = socket;
  });
  int bound = port == 0 ? server.bind_to_any_port(address) : (server.bind_to_port(address, port) ? port : -1);
  server.set_socket_options(httplib::default_socket_options);  // `listening` goes out of scope
  if (bound <= 0) return -1;
  // Listening again on the bound socket sets the longer queue.
  return ::listen(listening, kListenBacklog) == 0 ? bound : -1;
}

}  // namespace redeemserver
