/*
 * Gives a test a size-limited tmpfs that can be filled up or turned read-only. The constructor
 * first moves the process into a private mount namespace, then mounts; on failure it keeps the
 * reason and the destructor unmounts nothing.
 */
#include "platform/store/scratch_mount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace testsupport {
namespace {

// Mounts made from here on stay in this process (and vanish with it).
bool PrivateNamespace(std::string& why) {
  // The namespace belongs to the process, so one attempt serves all later mounts, and a refusal is
  // repeated with its first reason.
  static int state = 0;  // 0 not tried, 1 done, -1 refused
  static std::string refusal;
  if (state == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      refusal = std::string("no private mount namespace: ") + std::strerror(errno);
      state = -1;
    } else {
      state = 1;
    }
  }
  why = refusal;
  return state == 1;
}

// 256 gives "size=256k,mode=0755".
std::string Options(int kilobytes) { return "size=" + std::to_string(kilobytes) + "k,mode=0755"; }

}  // namespace

ScratchMount::ScratchMount(const std::string& folder, int kilobytes)
    : _folder(folder), _kilobytes(kilobytes) {
  if (!PrivateNamespace(_why)) return;
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, Options(kilobytes).c_str()) != 0) {
    _why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return;
  }
  _ok = true;
}

ScratchMount::~ScratchMount() {
  // Detaching succeeds even while files there are still open.
  if (_ok) umount2(_folder.c_str(), MNT_DETACH);
}

bool ScratchMount::SetReadOnly(bool readOnly) {
  unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  // The options are repeated so that a remount keeps the size limit.
  return mount("tmpfs", _folder.c_str(), "tmpfs", flags, Options(_kilobytes).c_str()) == 0;
}

bool ScratchMount::Fill(const std::string& file) {
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(4096, 'f');
  while (write(fd, block.data(), block.size()) > 0) {
  }
  // Tail bytes smaller than a block.
  while (write(fd, block.data(), 1) > 0) {
  }
  // errno comes from the one-byte write that ended the loop, so it is read before close() can
  // change it.
  bool full = errno == ENOSPC;
  close(fd);
  return full;
}

}  // namespace testsupport
