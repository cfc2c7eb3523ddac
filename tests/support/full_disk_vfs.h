#pragma once
// A SQLite file layer over the system's that answers "database or disk is full" to every write
// while switched on: a full disk on any machine, without a small filesystem to fill.
namespace testsupport {

class FullDiskVfs {
 public:
  // Installs itself as the default file layer until destroyed.
  FullDiskVfs();
  ~FullDiskVfs();
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  void SetFull(bool on);
  // Writes refused so far.
  int Refused() const;
};

}  // namespace testsupport
