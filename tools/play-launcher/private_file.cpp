#include "private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace playlauncher {
namespace {

// Reads errno, so it has to run before close, unlink or another call that may change it.
std::string Why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// A new file next to `path` holding `text`, mode 0600 whatever the umask; its name, or none.
std::optional<std::string> WriteTemporary(const std::string& path, const std::string& text,
                                          std::string* error) {
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    *error = Why("cannot create a file next to", path);
    return std::nullopt;
  }
  bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  // write may take only part of the text: if 60 of 100 bytes are taken, the next round offers the
  // remaining 40. A result of 0 counts as failure, which keeps the loop from spinning.
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  if (!ok) *error = Why("cannot write", temporary);
  // The descriptor is closed in either case, but a close error is reported only when no earlier
  // one was, so the first reason survives.
  if (close(fd) != 0 && ok) {
    ok = false;
    *error = Why("cannot write", temporary);
  }
  if (!ok) {
    unlink(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

}  // namespace

std::optional<std::string> PrivateFile::Read(const std::string& path, std::string* error) {
  error->clear();
  // Non-blocking, so a pipe or a device put in the file's place is refused instead of waited on.
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) *error = Why("cannot read", path);
    return std::nullopt;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = "cannot read " + path + ": not a regular file";
    close(fd);
    return std::nullopt;
  }
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    std::cerr << "play: " << path << " was readable by others; narrowed to its owner\n";
    if (fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
      *error = Why("cannot narrow the permissions of", path);
      close(fd);
      return std::nullopt;
    }
  }
  std::string text;
  char buffer[512];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = Why("cannot read", path);
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > size_t{64} * 1024) {
      *error = "cannot read " + path + ": larger than expected";
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return text;
}

bool PrivateFile::Write(const std::string& path, const std::string& text, std::string* error) {
  auto temporary = WriteTemporary(path, text, error);
  if (!temporary) return false;
  if (rename(temporary->c_str(), path.c_str()) != 0) {
    *error = Why("cannot replace", path);
    unlink(temporary->c_str());
    return false;
  }
  return true;
}

bool PrivateFile::Create(const std::string& path, const std::string& text, std::string* error) {
  auto temporary = WriteTemporary(path, text, error);
  if (!temporary) return false;
  // link() fails when the name exists, so two launchers starting at once agree on one file.
  bool linked = link(temporary->c_str(), path.c_str()) == 0;
  if (!linked) *error = errno == EEXIST ? "" : Why("cannot create", path);
  // After a successful link the file lives on under path, so only the spare name goes.
  unlink(temporary->c_str());
  return linked;
}

}  // namespace playlauncher
