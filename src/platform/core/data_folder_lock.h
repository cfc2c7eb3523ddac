#pragma once
// An advisory lock on the data folder, held for the whole run: two games on one folder would
// overwrite each other's progress. The lock file is "<folder>/.lock"; the system drops the lock
// when the process ends, however it ends.
#include <memory>
#include <string>

namespace platform {

class DataFolderLock {
 public:
  enum class Result { Held, HeldElsewhere, Unavailable };

  // Held: this process has the folder. HeldElsewhere: another process has it (logged).
  // Unavailable: the lock file cannot be made (a read-only folder; logged), the game runs unlocked.
  static Result Acquire(const std::string& folder, std::unique_ptr<DataFolderLock>& lock);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : _fd(fd) {}
  int _fd;
};

}  // namespace platform
