// Cost of the store's committed write and of a read, on a file in the temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

struct BenchFile {
  BenchFile() {
    platform::Log::SetStderr(false);
    // The process id in the name keeps benchmark runs going on at the same time off each other's
    // file.
    path = (std::filesystem::temp_directory_path() / ("mc-store-bench-" + std::to_string(getpid()))).string();
    Remove();
  }
  ~BenchFile() { Remove(); }
  void Remove() const {
    // SQLite's write-ahead log and shared-memory files sit beside the database under these
    // suffixes. Removing a missing file is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
  }
  std::string path;
};

void BM_SetIntCommitted(benchmark::State& state) {
  // Declared before the store, so the store is destroyed first and the files are removed after it.
  BenchFile file;
  auto store = platform::SqliteStore::Open(file.path);
  int value = 0;
  // The value grows each pass, so no write repeats the stored one.
  for (auto _ : state) store->SetInt("DataKey_tabrune11999Coin", ++value);
}
BENCHMARK(BM_SetIntCommitted);

void BM_GetString(benchmark::State& state) {
  BenchFile file;
  auto store = platform::SqliteStore::Open(file.path);
  store->SetString("CashOutPayPal0", "2026-12-24 10:00:00");
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString("CashOutPayPal0"));
}
BENCHMARK(BM_GetString);

}  // namespace
