/*
 * Holds open connections on one thread and passes a connection to a worker only when its buffer
 * contains a whole request. The hub thread polls the idle connections, reads what arrived, and
 * then takes back finished ones, takes in new ones and drops those past their time. A connection
 * marked busy belongs to its worker: the hub neither polls, reads nor closes it until it comes
 * back through _returned. Other threads reach the hub only through the two lists under _mutex,
 * followed by a write to the eventfd that ends its poll.
 */
#include "connection_hub.h"

#include <httplib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "http_framing.h"
#include "platform/core/log.h"

namespace redeemserver {
namespace {

// How often the hub looks for connections past their time when nothing arrives.
constexpr int kSweepMilliseconds = 100;
constexpr size_t kReadChunk = size_t{16} * 1024;
// Together with the chunk size this caps one connection at 16 times 16 KB, or 256 KB, in each pass
// of the loop.
constexpr int kReadRounds = 16;
// How long a refused connection's remaining bytes are read and dropped before it is closed.
constexpr std::chrono::milliseconds kLinger{2000};

const char* Phrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    default: return "Error";
  }
}

// A refusal the connection ends with; best effort, the peer may be gone.
void Answer(int socket, int status, const std::string& reason) {
  const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + Phrase(status) +
                           "\r\nContent-Type: text/plain\r\nContent-Length: " +
                           std::to_string(reason.size()) + "\r\nConnection: close\r\n\r\n" + reason;
  (void)::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(socket, SHUT_WR);
}

}  // namespace

ConnectionHub::ConnectionHub(Limits limits, Serve serve)
    : _limits(limits),
      _serve(std::move(serve)),
      _workers(std::make_unique<httplib::ThreadPool>(static_cast<size_t>(std::max(limits.workers, 1)))),
      _wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  // Started last, because Loop uses the eventfd, the workers and the lists at once.
  _thread = std::thread([this] { Loop(); });
}

ConnectionHub::~ConnectionHub() {
  Stop();
  // Closed only after Stop has ended the thread and the workers, as both still use the descriptor
  // until then.
  if (_wake >= 0) ::close(_wake);
}

void ConnectionHub::Adopt(int socket) {
  // The send time-out is split into whole seconds and a rest: 1500 ms is 1500000 microseconds,
  // giving 1 s and 500000.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(_limits.write).count();
  timeval write{static_cast<time_t>(micros / 1000000), static_cast<suseconds_t>(micros % 1000000)};
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &write, sizeof write);
  {
    std::lock_guard lock(_mutex);
    // Tested under the lock that Stop takes to set the flag, so a socket is either closed here or
    // already in _new when Stop empties that list.
    if (_stopping) {
      ::close(socket);
      return;
    }
    _new.push_back(socket);
  }
  Wake();
}

void ConnectionHub::Stop() {
  {
    std::lock_guard lock(_mutex);
    // A second call, such as the destructor's after an explicit Stop, finds the thread joined and
    // has nothing left to do.
    if (_stopping && !_thread.joinable()) return;
    _stopping = true;
  }
  Wake();
  // Joined without holding the lock, since the loop may need it to finish its pass. The order
  // matters: with the loop ended nothing new is queued, and with the workers ended no one uses a
  // connection when the sockets are closed.
  if (_thread.joinable()) _thread.join();
  _workers->shutdown();  // the requests being served are answered first
  for (auto& [socket, connection] : _connections) ::close(socket);
  _connections.clear();
  std::lock_guard lock(_mutex);
  for (int socket : _new) ::close(socket);
  _new.clear();
  _returned.clear();
}

void ConnectionHub::Wake() {
  const uint64_t one = 1;
  (void)::write(_wake, &one, sizeof one);
}

void ConnectionHub::Loop() {
  std::vector<pollfd> watched;
  std::vector<Connection*> polled;
  while (!_stopping) {
    // Entry 0 is the eventfd, so polled[i] belongs to watched[i + 1].
    watched.assign(1, pollfd{_wake, POLLIN, 0});
    polled.clear();
    for (auto& [socket, connection] : _connections) {
      // A busy connection's buffer is in use by its worker, and polling a socket nobody reads
      // would wake the loop again and again.
      if (connection->busy) continue;
      watched.push_back(pollfd{socket, POLLIN, 0});
      polled.push_back(connection.get());
    }
    if (::poll(watched.data(), watched.size(), kSweepMilliseconds) < 0 && errno != EINTR) {
      platform::Log::Error("redeem-server: cannot watch the connections");
      break;
    }
    if (watched[0].revents) {
      uint64_t count = 0;
      (void)::read(_wake, &count, sizeof count);
    }
    // Each read closes at most its own connection, so the others' pointers stay valid.
    for (size_t i = 0; i < polled.size(); ++i)
      if (watched[i + 1].revents) Read(*polled[i]);
    // Returned connections come first: those that are to close make room before new ones are
    // measured against the cap.
    TakeReturned();
    TakeNew();
    Sweep();
  }
}

void ConnectionHub::Read(Connection& connection) {
  char chunk[kReadChunk];
  // A few chunks at a time: a peer that keeps sending does not keep the others waiting.
  for (int round = 0; round < kReadRounds; ++round) {
    const ssize_t n = ::recv(connection.socket, chunk, sizeof chunk, MSG_DONTWAIT);
    // Already refused: the bytes are dropped, and the socket is read only until the peer closes or
    // the linger time ends.
    if (n > 0 && connection.closing) continue;
    if (n > 0) {
      connection.buffer.append(chunk, static_cast<size_t>(n));
      // A short read means the socket is most likely drained; if not, the next poll reports it
      // again.
      if (static_cast<size_t>(n) < sizeof chunk) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // This destroys the connection, so the reference must not be used after it.
    Close(connection.socket);  // the peer closed, or the socket failed
    return;
  }
  if (connection.closing) return;
  connection.lastByte = Clock::now();
  // Set by the first byte only, so a peer that trickles bytes cannot push back the request's
  // deadline.
  if (!connection.began) connection.began = connection.lastByte;
  Examine(connection);
}

void ConnectionHub::Examine(Connection& connection) {
  const HttpFraming::Frame frame = HttpFraming::First(connection.buffer, _limits.maxBody);
  switch (frame.kind) {
    case HttpFraming::Kind::Complete:
      // From here the worker owns the connection; the flag is cleared only by TakeReturned on the
      // hub thread.
      connection.busy = true;
      _workers->enqueue([this, &connection] { Work(connection); });
      return;
    case HttpFraming::Kind::Refused: Refuse(connection, frame.status, frame.reason); return;
    case HttpFraming::Kind::Incomplete:
      // The client holds its body back until it is told to go on; the flag keeps later reads of
      // the same request from sending this again.
      if (frame.headComplete && frame.expectsContinue && !connection.continued) {
        static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        (void)::send(connection.socket, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        connection.continued = true;
      }
      return;
  }
}

// Runs on a worker and serves the whole requests already in the buffer, one after another. It
// leaves with keep still true when the rest is incomplete, so the hub goes on reading, or refused,
// so the hub lets the connection linger.
void ConnectionHub::Work(Connection& connection) {
  bool keep = true;
  while (keep) {
    const HttpFraming::Frame frame = HttpFraming::First(connection.buffer, _limits.maxBody);
    if (frame.kind == HttpFraming::Kind::Refused) Refuse(connection, frame.status, frame.reason);
    if (frame.kind != HttpFraming::Kind::Complete) break;
    keep = _serve(connection.socket, std::string_view(connection.buffer).substr(0, frame.length),
                  connection.began.value_or(Clock::now()));
    connection.buffer.erase(0, frame.length);
    // A request sent right behind this one began to arrive now, as far as its deadline goes.
    connection.lastByte = Clock::now();
    connection.began = connection.buffer.empty() ? std::nullopt : std::optional(connection.lastByte);
    connection.continued = false;
  }
  {
    std::lock_guard lock(_mutex);
    _returned.push_back({&connection, keep});
  }
  Wake();
}

void ConnectionHub::TakeReturned() {
  std::vector<Returned> returned;
  {
    std::lock_guard lock(_mutex);
    returned.swap(_returned);
  }
  for (const Returned& back : returned) {
    back.connection->busy = false;
    // A refused connection stays open here, because Sweep closes it after the linger time.
    if (!back.keep && !back.connection->closing) Close(back.connection->socket);
  }
}

void ConnectionHub::TakeNew() {
  std::vector<int> sockets;
  {
    std::lock_guard lock(_mutex);
    sockets.swap(_new);
  }
  for (int socket : sockets) {
    // At the cap an unoccupied connection gives way; when all of them are busy the new socket is
    // closed instead.
    if (_connections.size() >= _limits.maxConnections && !DropOldest()) {
      ::close(socket);
      continue;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->lastByte = Clock::now();
    _connections.emplace(socket, std::move(connection));
  }
}

bool ConnectionHub::DropOldest() {
  // Idle ones first (no request begun), the longest silent of them; else the oldest incomplete one.
  Connection* oldest = nullptr;
  // Ranks a refused connection first, then those without a request by their last byte, then
  // incomplete requests by their first byte.
  auto older = [&oldest](const Connection& c) {
    if (!oldest || c.closing) return true;
    if (c.began.has_value() != oldest->began.has_value()) return !c.began.has_value();
    return c.began ? *c.began < *oldest->began : c.lastByte < oldest->lastByte;
  };
  for (auto& [socket, connection] : _connections)
    if (!connection->busy && (!oldest || !oldest->closing) && older(*connection)) oldest = connection.get();
  if (!oldest) return false;
  Close(oldest->socket);
  return true;
}

void ConnectionHub::Sweep() {
  const Clock::time_point now = Clock::now();
  // Collected first, because closing erases from the map being walked.
  std::vector<int> expired;
  for (auto& [socket, connection] : _connections) {
    if (connection->busy) continue;
    // One of three clocks applies: the linger time after a refusal, the request time from the
    // first byte, or the idle time from the last byte. With the defaults, a request begun 5.1 s
    // ago is refused even if a byte came just now.
    if (connection->closing ? now - *connection->closing > kLinger
        : connection->began ? now - *connection->began > _limits.request
                            : now - connection->lastByte > _limits.idle)
      expired.push_back(socket);
  }
  for (int socket : expired) {
    Connection& connection = *_connections.at(socket);
    if (connection.began && !connection.closing) {
      Refuse(connection, 408, "the request took too long to arrive");
      continue;
    }
    Close(socket);
  }
}

// Called on the hub thread, or on the worker while the connection is busy. It leaves the socket
// open; setting closing makes Read drop what still comes and Sweep close it later.
void ConnectionHub::Refuse(Connection& connection, int status, const std::string& reason) {
  Answer(connection.socket, status, reason);
  connection.closing = Clock::now();
  connection.buffer.clear();
  connection.began.reset();
}

// Only for the hub thread, which owns the map. The system may hand out the same number again right
// away, but that socket waits in _new until this thread has erased the old entry.
void ConnectionHub::Close(int socket) {
  ::close(socket);
  _connections.erase(socket);
}

}  // namespace redeemserver
