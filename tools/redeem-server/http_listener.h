#pragma once
// Binds an HTTP server with a long queue of pending connections: the library listens with a queue
// of 5, which a burst of new clients overflows (the dropped ones retry a second later, or give up).
#include <string>

namespace httplib {
class Server;
}

namespace redeemserver {

class HttpListener {
 public:
  // The bound port (`port` 0: any free one); -1 when it cannot bind or listen.
  static int Bind(httplib::Server& server, const std::string& address, int port);
};

}  // namespace redeemserver
