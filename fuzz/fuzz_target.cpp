/*
 * Holds the table that static registrations fill before main runs, the abort that turns a broken
 * property into a crash, and the setup that gives a process its own store, seed and data folder.
 */
#include "fuzz_target.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/core/app_data.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/memory_store.h"

namespace fuzz {

std::map<std::string, Target>& Targets() {
  // Built on first use, so registrations in other source files can run in any order during static
  // initialisation.
  static std::map<std::string, Target> targets;
  return targets;
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

void PrepareProcess() {
  platform::Log::SetStderr(false);
  platform::PreferenceStore::Install(std::make_unique<platform::MemoryStore>());
  platform::Random::Seed(7);
  // The process id keeps fuzz processes running side by side out of each other's files.
  const auto folder = std::filesystem::temp_directory_path() / ("mc-fuzz-" + std::to_string(getpid()));
  platform::AppData::SetFolder(folder.string());
}

}  // namespace fuzz
