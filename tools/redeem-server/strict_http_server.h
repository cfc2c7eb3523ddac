#pragma once
// The HTTP library's server with its connections handed to a ConnectionHub: a request reaches the
// library's routing only once it has arrived whole and its framing was checked.
#include <httplib.h>

#include <string_view>

#include "connection_hub.h"

namespace redeemserver {

class StrictHttpServer : public httplib::Server {
 public:
  explicit StrictHttpServer(ConnectionHub::Limits limits);
  ~StrictHttpServer() override;
  StrictHttpServer(const StrictHttpServer&) = delete;
  StrictHttpServer& operator=(const StrictHttpServer&) = delete;

  // After stop(): answers the requests being served and closes every connection.
  void Shutdown() { _hub.Stop(); }
  // When the first byte of the request this thread serves arrived.
  static ConnectionHub::Clock::time_point RequestBegan();

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool ServeOne(int socket, std::string_view request, ConnectionHub::Clock::time_point began);

  ConnectionHub _hub;
};

}  // namespace redeemserver
