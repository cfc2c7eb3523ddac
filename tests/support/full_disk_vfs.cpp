/*
 * Puts a thin layer between SQLite and the system's file layer, forwarding every call except
 * writes, which fail while the switch is on. The constructor fills the two method tables and
 * registers the layer as default; Open then gives each file our table, whose functions pass the
 * call to the system's file stored behind ours. The switch, the counter and the tables are shared
 * by the whole process, so only one FullDiskVfs may exist at a time. Databases opened before it
 * was installed do not go through it.
 */
#include "support/full_disk_vfs.h"

#include <sqlite3.h>

#include <atomic>

namespace testsupport {
namespace {

// Atomic because a test may flip the switch while another thread is writing to a database.
std::atomic<bool> full{false};
std::atomic<int> refused{0};
sqlite3_vfs* base = nullptr;
// SQLite keeps the pointer it is given at registration, and open files point at `methods`, so both
// have static storage.
sqlite3_vfs shim;
sqlite3_io_methods methods;

// The system's file object follows ours in the same allocation.
struct File {
  // Must stay the first member: SQLite knows the file only by this address, and Of casts it back.
  sqlite3_file head;
  // The system's object begins right after ours. If File takes 8 bytes and the system asks for
  // 120, szOsFile is 128 and this returns offset 8.
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Of(file)->Real(); }

// Refuses before the system's file is touched, so nothing is stored in part. Reads, truncation,
// syncs and locks go on working.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (full) {
    ++refused;
    return SQLITE_FULL;
  }
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// SQLite calls xClose after a failed open if pMethods is set. It is therefore cleared first and
// set only on success, so Close never runs on a file the system did not open.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* ours = Of(file);
  ours->head.pMethods = nullptr;
  int rc = base->xOpen(base, name, ours->Real(), flags, outFlags);
  if (rc == SQLITE_OK) ours->head.pMethods = &methods;
  return rc;
}

// Here and below the system's functions get `base`, not the layer's own record, because they may
// read private data from it.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return base->xDelete(base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return base->xAccess(base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return base->xFullPathname(base, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) { return base->xRandomness(base, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return base->xSleep(base, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return base->xCurrentTime(base, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return base->xGetLastError(base, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base->xCurrentTimeInt64(base, out); }

}  // namespace

FullDiskVfs::FullDiskVfs() {
  // Must come before the registration below, or the lookup would return this layer and every call
  // would forward to itself.
  base = sqlite3_vfs_find(nullptr);
  // Version 3 announces the shared-memory and fetch functions, so the system's files must offer
  // them as well. The order of the entries is that of SQLite's struct.
  methods = sqlite3_io_methods{3,
                               Close,
                               Read,
                               Write,
                               Truncate,
                               Sync,
                               FileSize,
                               Lock,
                               Unlock,
                               CheckReservedLock,
                               FileControl,
                               SectorSize,
                               DeviceCharacteristics,
                               ShmMap,
                               ShmLock,
                               ShmBarrier,
                               ShmUnmap,
                               Fetch,
                               Unfetch};
  // Zeroed first, so that entries not set below are null. Version 2 is the one that adds
  // xCurrentTimeInt64.
  shim = sqlite3_vfs{};
  shim.iVersion = 2;
  // SQLite allocates this many bytes per file: room for our head and the system's object.
  shim.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
  shim.mxPathname = base->mxPathname;
  shim.zName = "full-disk";
  shim.xOpen = Open;
  shim.xDelete = Delete;
  shim.xAccess = Access;
  shim.xFullPathname = FullPathname;
  shim.xDlOpen = nullptr;
  shim.xRandomness = Randomness;
  shim.xSleep = Sleep;
  shim.xCurrentTime = CurrentTime;
  shim.xGetLastError = GetLastError;
  shim.xCurrentTimeInt64 = CurrentTimeInt64;
  // These outlive an instance, so each new one starts with the disk not full and a count of zero.
  full = false;
  refused = 0;
  sqlite3_vfs_register(&shim, 1);
}

FullDiskVfs::~FullDiskVfs() {
  sqlite3_vfs_unregister(&shim);
  // Registering the system's layer again with 1 makes sure that it is the default, whatever else
  // is registered.
  sqlite3_vfs_register(base, 1);
}

void FullDiskVfs::SetFull(bool on) { full = on; }
int FullDiskVfs::Refused() const { return refused; }

}  // namespace testsupport
