#pragma once
// A small filesystem of its own in a private mount namespace, where the machine allows it (root
// or a user namespace): the real full disk and the real read-only folder.
#include <string>

namespace testsupport {

class ScratchMount {
 public:
  // Mounts a tmpfs of `kilobytes` at `folder`; Ok() tells whether it worked.
  ScratchMount(const std::string& folder, int kilobytes);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool Ok() const { return _ok; }
  const std::string& Why() const { return _why; }
  bool SetReadOnly(bool readOnly);
  // Writes a file until the filesystem is full; removing it frees the space again.
  bool Fill(const std::string& file);

 private:
  std::string _folder;
  int _kilobytes;
  bool _ok = false;
  std::string _why;
};

}  // namespace testsupport
