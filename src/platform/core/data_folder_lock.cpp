/*
 * Takes an exclusive flock on a file in the data folder without waiting, and hands the open
 * descriptor to an object whose lifetime is the lock's.
 */
#include "platform/core/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

namespace platform {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder,
                                               std::unique_ptr<DataFolderLock>& lock) {
  const std::string path = folder + "/.lock";
  // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
  // the lock after this process ends.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A read-only folder may still hold the file of an earlier run; a read lock on it serves as well.
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Warn("data folder: cannot make the lock file " + path + ": " + std::strerror(errno) +
              "; running without the lock");
    return Result::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close may change errno.
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) {
      Log::Error("data folder: " + folder + " is in use by another running game");
      return Result::HeldElsewhere;
    }
    Log::Warn("data folder: cannot lock " + path + ": " + std::strerror(error) +
              "; running without the lock");
    return Result::Unavailable;
  }
  lock.reset(new DataFolderLock(fd));
  return Result::Held;
}

// Closing the descriptor releases the lock; the file itself stays for the next run.
DataFolderLock::~DataFolderLock() { close(_fd); }

}  // namespace platform
