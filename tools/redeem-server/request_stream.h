#pragma once
// One request already read from a connection, handed to the HTTP library as its stream: reads come
// from the bytes, writes go to the connection's socket.
#include <httplib.h>

#include <string_view>

namespace redeemserver {

class RequestStream : public httplib::Stream {
 public:
  RequestStream(int socket, std::string_view request) : _socket(socket), _request(request) {}

  bool is_readable() const override { return _read < _request.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return _socket; }

 private:
  int _socket;
  std::string_view _request;
  size_t _read = 0;
};

}  // namespace redeemserver
