#include "private_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace redeemserver {

bool PrivateOutput::Write(const std::string& path, const std::string& bytes, std::string* error) {
  std::vector<char> name(path.begin(), path.end());
  const std::string suffix = ".XXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  // mkstemp creates the file exclusively, mode 0600.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    if (error) *error = std::string("cannot create a file beside ") + path + ": " + std::strerror(errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  bool ok = written == bytes.size() && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(name.data(), path.c_str()) == 0;
  if (!ok) {
    if (error) *error = std::string("cannot write ") + path + ": " + std::strerror(errno);
    ::unlink(name.data());
  }
  return ok;
}

}  // namespace redeemserver
