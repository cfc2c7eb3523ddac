// The reference server's answer times while many connections are held open against it: silent
// ones that never send a byte and trickling ones that send one byte every 2 s, as a slow-client
// attack would. Each figure is one /healthz GET or one submission on a connection of its own.
// Run: build/release/bench/redeem-server/bench_redeem_server (the open-files limit must allow
// the held connections).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/log.h"
#include "redeem_server.h"
#include "submission_maker.h"

namespace {

constexpr const char* kKey = "bench-key-012345";

std::string SourceFile(const std::string& relative) {
  const char* source = std::getenv("MC_SOURCE_DIR");
  return std::string(source ? source : ".") + "/" + relative;
}

int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  ::close(fd);
  return -1;
}

// A server on a temporary SQLite file with `idle` silent and `trickling` slow connections held
// against it; a dropped connection is opened again, as an attacker would.
class HeldLoad {
 public:
  HeldLoad(int idle, int trickling) {
    platform::Log::SetStderr(false);
    _dir = std::filesystem::temp_directory_path() / ("redeem-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dir);
    redeemserver::ServerOptions options;
    options.configPath = SourceFile("tools/redeem-server/sample_config.json");
    options.database = (_dir / "submissions.db").string();
    options.key = kKey;
    options.submissionsPerDevice = 1000000;
    options.maxConnections = 4096;
    _server = std::make_unique<redeemserver::RedeemServer>(options);
    std::string error;
    if (!_server->Start(&error)) throw std::runtime_error(error);
    _server->RunInBackground();
    for (int i = 0; i < idle; ++i) _idle.push_back(Connect(_server->Port()));
    for (int i = 0; i < trickling; ++i) _trickling.push_back(Connect(_server->Port()));
    _trickler = std::thread([this] { Trickle(); });
    std::ifstream in(options.configPath);
    std::stringstream text;
    text << in.rdbuf();
    _maker = std::make_unique<redeemload::SubmissionMaker>(kKey,
                                                           *redeemload::SubmissionMaker::ItemsOf(text.str()));
  }
  ~HeldLoad() {
    _stop = true;
    _trickler.join();
    for (int fd : _idle) ::close(fd);
    for (int fd : _trickling) ::close(fd);
    _server->Stop();
    std::filesystem::remove_all(_dir);
  }
  HeldLoad(const HeldLoad&) = delete;
  HeldLoad& operator=(const HeldLoad&) = delete;

  int Port() const { return _server->Port(); }
  std::string Body() {
    return _maker->Body(redeemload::SubmissionKind::Valid, "bench-" + std::to_string(++_n), _random);
  }

 private:
  void Trickle() {
    const std::string request = "POST /submitV2_1 HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n";
    std::vector<size_t> sent(_trickling.size(), 0);
    while (!_stop) {
      for (size_t i = 0; i < _trickling.size(); ++i) {
        const char byte = request[sent[i] % request.size()];
        if (::send(_trickling[i], &byte, 1, MSG_NOSIGNAL) != 1) {
          ::close(_trickling[i]);
          _trickling[i] = Connect(Port());
          sent[i] = 0;
          continue;
        }
        ++sent[i];
      }
      for (int tick = 0; tick < 20 && !_stop; ++tick)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  std::filesystem::path _dir;
  std::unique_ptr<redeemserver::RedeemServer> _server;
  std::vector<int> _idle;
  std::vector<int> _trickling;
  std::thread _trickler;
  std::atomic<bool> _stop{false};
  std::unique_ptr<redeemload::SubmissionMaker> _maker;
  std::mt19937 _random{5};
  int _n = 0;
};

void Healthz(benchmark::State& state) {
  HeldLoad load(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    httplib::Client client("127.0.0.1", load.Port());
    client.set_read_timeout(60, 0);
    auto res = client.Get("/healthz");
    if (!res || res->status != 200) state.SkipWithError("no answer");
  }
}
BENCHMARK(Healthz)->Args({0, 0})->Args({1000, 200})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void Submission(benchmark::State& state) {
  HeldLoad load(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string body = load.Body();
    state.ResumeTiming();
    httplib::Client client("127.0.0.1", load.Port());
    client.set_read_timeout(60, 0);
    auto res = client.Post("/submitV2_1", body, "text/plain");
    if (!res || res->status != 200) state.SkipWithError("no answer");
  }
}
BENCHMARK(Submission)
    ->Args({0, 0})
    ->Args({1000, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5);

}  // namespace
