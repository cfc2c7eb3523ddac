#include "local_redeem_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "private_file.h"

namespace playlauncher {
namespace {

constexpr size_t kKeyLength = 16;
constexpr const char* kListening = "redeem-server listening on ";

// Accepts exactly 16 printable ASCII characters without spaces. Bytes above 0x7E fail whether char
// is signed or not: as negative values they fall below 0x21.
bool UsableKey(const std::string& key) {
  if (key.size() != kKeyLength) return false;
  for (char c : key)
    if (c < 0x21 || c > 0x7E) return false;
  return true;
}

// 16 characters from the system's random source (letters and digits, no bias).
std::optional<std::string> NewKey(std::string* error) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr unsigned kCount = sizeof kAlphabet - 1;
  // The largest multiple of 62 that fits a byte: 256 / 62 * 62 = 248. Bytes from 248 to 255 are
  // thrown away, as the remainder would otherwise favour the first 8 characters.
  constexpr unsigned kLimit = 256 / kCount * kCount;
  std::string key;
  while (key.size() < kKeyLength) {
    unsigned char bytes[32];
    ssize_t n = getrandom(bytes, sizeof bytes, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("no random source: ") + std::strerror(errno);
      return std::nullopt;
    }
    for (ssize_t i = 0; i < n && key.size() < kKeyLength; ++i)
      if (bytes[i] < kLimit) key += kAlphabet[bytes[i] % kCount];
  }
  return key;
}

// A log that is missing or empty reads as "(no messages)", so the error text built from it never
// ends in nothing.
std::string ReadLog(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  while (!all.empty() && all.back() == '\n') all.pop_back();
  return all.empty() ? "(no messages)" : all;
}

// The first line the server writes, or none after `seconds` or at the end of its output.
std::optional<std::string> ReadLine(int fd, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string line;
  for (;;) {
    // Worked out anew on each round, so interrupted calls and slowly arriving characters do not
    // extend the total wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                      std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd waiting{fd, POLLIN, 0};
    int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char c = 0;
    // One byte at a time, so nothing after the line break is taken from the pipe.
    ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    line += c;
    // Bounds the memory used when the output never contains a line break.
    if (line.size() > 1024) return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> LocalRedeemServer::LoadOrCreateKey(const std::string& dataFolder,
                                                              std::string* error) {
  const std::string path = dataFolder + "/" + kKeyFile;
  // The second round serves the case where Create finds a file made by another launcher: it reads
  // that key instead of overwriting it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (auto text = PrivateFile::Read(path, error)) {
      while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();
      if (UsableKey(*text)) return text;
      // Only the local server and this game use the key, so a damaged one is simply replaced.
      auto key = NewKey(error);
      if (!key) return std::nullopt;
      if (!PrivateFile::Write(path, *key, error)) return std::nullopt;
      std::fprintf(stderr, "play: %s did not hold a usable key; made a new one\n", path.c_str());
      return key;
    }
    // A failed read with an empty `error` is taken as "no file yet" and leads on to making one;
    // with a message it is a real failure.
    if (!error->empty()) return std::nullopt;
    auto key = NewKey(error);
    if (!key) return std::nullopt;
    if (PrivateFile::Create(path, *key, error)) return key;
    if (!error->empty()) return std::nullopt;
    // Another launcher made it in between: read theirs.
  }
  *error = "cannot settle on a key in " + path;
  return std::nullopt;
}

std::optional<LocalRedeemServer> LocalRedeemServer::Start(const LocalServerOptions& options,
                                                          std::string* error) {
  const std::string logPath = options.dataFolder + "/" + kLog;
  int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (logFd < 0) {
    *error = "cannot write " + logPath + ": " + std::strerror(errno);
    return std::nullopt;
  }
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    *error = std::string("cannot make a pipe: ") + std::strerror(errno);
    close(logFd);
    return std::nullopt;
  }
  ChildOptions childOptions;
  childOptions.endWithLauncher = true;
  childOptions.ownGroup = true;
  childOptions.stdoutFd = out[1];
  childOptions.stderrFd = logFd;
  // The key travels in its file, never on the command line that `ps` shows. The parent-death
  // signal is one SIGTERM; the server's own watch of this process ends it should that stop stall.
  auto process = ChildProcess::Start(
      options.program,
      {"--config", options.configPath, "--key-file", options.dataFolder + "/" + kKeyFile, "--bind",
       "127.0.0.1", "--port", "0", "--db", options.dataFolder + "/" + kDatabase, "--parent-pid",
       std::to_string(getpid())},
      childOptions, error);
  close(out[1]);
  close(logFd);
  if (!process) {
    close(out[0]);
    return std::nullopt;
  }
  auto line = ReadLine(out[0], options.startSeconds);
  if (!line || line->rfind(kListening, 0) != 0) {
    const bool ended = process->WaitFor(0.5);
    process->Stop(2.0);
    close(out[0]);
    std::ostringstream why;
    if (ended)
      why << "the local redeem server ended (" << process->Describe() << ") before it listened";
    else
      why << "the local redeem server did not report its address within " << options.startSeconds << " s";
    why << "; its messages (" << logPath << "):\n" << ReadLog(logPath);
    *error = why.str();
    return std::nullopt;
  }
  return LocalRedeemServer(*process, out[0], line->substr(std::strlen(kListening)));
}

// The process ends first and the pipe closes after it, so the server has no moment to write into a
// closed pipe. A second call does nothing: the status is already known and the descriptor is -1.
// No destructor does this, so the owner has to call it.
void LocalRedeemServer::Stop() {
  _process.Stop(5.0);
  if (_stdoutFd >= 0) close(_stdoutFd);
  _stdoutFd = -1;
}

}  // namespace playlauncher
