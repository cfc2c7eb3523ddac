#pragma once
// Read-only access to the entries of a zip file (an .xlsx workbook is one).
#include <memory>
#include <optional>
#include <string>

namespace langimport {

class ZipArchive {
 public:
  // Entries larger than this when unpacked are refused: no workbook of ours comes near it.
  static constexpr size_t kMaxEntryBytes = size_t{64} * 1024 * 1024;

  // Null (with `error`) when the file cannot be opened as a zip.
  static std::unique_ptr<ZipArchive> Open(const std::string& path, std::string& error);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  bool Has(const std::string& entry);
  // The unpacked bytes of `entry`, or nothing (with `error`) when it is missing, damaged or too large.
  std::optional<std::string> Read(const std::string& entry, std::string& error);

 private:
  explicit ZipArchive(void* handle) : _handle(handle) {}
  void* _handle;
};

}  // namespace langimport
