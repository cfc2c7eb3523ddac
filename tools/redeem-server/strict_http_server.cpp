#include "strict_http_server.h"

#include "request_stream.h"

namespace redeemserver {
namespace {

thread_local ConnectionHub::Clock::time_point requestBegan;

}  // namespace

StrictHttpServer::StrictHttpServer(ConnectionHub::Limits limits)
    : _hub(limits, [this](int socket, std::string_view request, ConnectionHub::Clock::time_point began) {
        return ServeOne(socket, request, began);
      }) {
  // Accepted sockets only pass to the hub here.
  new_task_queue = [] { return new httplib::ThreadPool(1); };
}

StrictHttpServer::~StrictHttpServer() { _hub.Stop(); }

ConnectionHub::Clock::time_point StrictHttpServer::RequestBegan() {
  return requestBegan == ConnectionHub::Clock::time_point{} ? ConnectionHub::Clock::now() : requestBegan;
}

bool StrictHttpServer::process_and_close_socket(socket_t sock) {
  _hub.Adopt(sock);
  return true;
}

bool StrictHttpServer::ServeOne(int socket, std::string_view request,
                                ConnectionHub::Clock::time_point began) {
  RequestStream stream(socket, request);
  requestBegan = began;
  bool closed = false;
  // The hub answered "100 Continue" already, when it was asked for.
  const bool written = process_request(stream, false, closed,
                                       [](httplib::Request& req) { req.headers.erase("Expect"); });
  requestBegan = {};
  return written && !closed;
}

}  // namespace redeemserver
