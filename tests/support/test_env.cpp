/*
 * Sets up and clears what the tests share: the log capture, the store, the random source and a
 * data folder of their own.
 */
#include "support/test_env.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/core/app_data.h"
#include "platform/core/random.h"
#include "platform/store/memory_store.h"

namespace testsupport {

TempDir::TempDir() {
  // A random name keeps test processes running side by side apart.
  std::random_device device;
  auto base = std::filesystem::temp_directory_path() / ("mc-test-" + std::to_string(device()));
  std::filesystem::create_directories(base);
  _path = base.string();
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code error;
  std::filesystem::remove_all(_path, error);
}

void QuietTest::SetUp() {
  platform::Log::SetStderr(false);
  log = platform::LogCapture::Start();
  platform::PreferenceStore::Install(std::make_unique<platform::MemoryStore>());
  // A fixed seed makes every run draw the same numbers.
  platform::Random::Seed(12345);
  dataDir = std::make_unique<TempDir>();
  platform::AppData::SetFolder(dataDir->Path());
}

void QuietTest::TearDown() {
  log->Stop();
  platform::Random::Unseed();
}

std::string TestData(const std::string& relative) { return std::string(MC_TEST_DATA_DIR) + "/" + relative; }

std::string SourceFile(const std::string& relative) { return std::string(MC_SOURCE_ROOT) + "/" + relative; }

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line endings as they are on disk.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
