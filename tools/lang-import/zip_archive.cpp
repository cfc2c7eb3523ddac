/*
 * Wraps a minizip handle that is opened once and closed by the destructor. Both lookups move the
 * handle's current entry, and Read then checks, unpacks and closes that entry, so calls on one
 * archive must not overlap.
 */
#include "zip_archive.h"

#include <unzip.h>

namespace langimport {

std::unique_ptr<ZipArchive> ZipArchive::Open(const std::string& path, std::string& error) {
  unzFile handle = unzOpen64(path.c_str());
  if (!handle) {
    error = path + " is not a readable zip file (an .xlsx workbook is one)";
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<ZipArchive>(new ZipArchive(handle));
}

ZipArchive::~ZipArchive() { unzClose(static_cast<unzFile>(_handle)); }

bool ZipArchive::Has(const std::string& entry) {
  // The 1 asks for a case-sensitive match of the entry name.
  return unzLocateFile(static_cast<unzFile>(_handle), entry.c_str(), 1) == UNZ_OK;
}

std::optional<std::string> ZipArchive::Read(const std::string& entry, std::string& error) {
  auto handle = static_cast<unzFile>(_handle);
  if (unzLocateFile(handle, entry.c_str(), 1) != UNZ_OK) {
    error = "the workbook has no " + entry;
    return std::nullopt;
  }
  unz_file_info64 info{};
  // The declared size is checked first, so an openly oversized entry is refused before anything is
  // unpacked.
  if (unzGetCurrentFileInfo64(handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > kMaxEntryBytes) {
    error = entry + " of the workbook is damaged or too large";
    return std::nullopt;
  }
  if (unzOpenCurrentFile(handle) != UNZ_OK) {
    error = "cannot unpack " + entry + " of the workbook";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[64 * 1024];
  int got = 0;
  // The size in the header may lie; the cap holds for what is actually unpacked.
  while ((got = unzReadCurrentFile(handle, buffer, sizeof buffer)) > 0 && bytes.size() <= kMaxEntryBytes)
    bytes.append(buffer, static_cast<size_t>(got));
  // Closing is also where minizip reports a checksum mismatch of a fully read entry, so its result
  // counts as much as that of the reads.
  int closed = unzCloseCurrentFile(handle);
  if (got < 0 || closed != UNZ_OK || bytes.size() > kMaxEntryBytes) {
    error = entry + " of the workbook is damaged";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace langimport
