#pragma once
// Shared fixtures for the tests: a temporary folder, a quiet log with a capture, a fresh store.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed again by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return _path; }
  std::string File(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

// Base fixture: captures the log, installs a fresh in-memory store, seeds the random source,
// points the app data folder at a temporary folder.
class QuietTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::shared_ptr<platform::LogCapture> log;
  std::unique_ptr<TempDir> dataDir;
};

// A file or folder below the repository's tests/data (the JSONTestSuite and other fixtures).
std::string TestData(const std::string& relative);
// A file or folder of the source tree the tests were built from, found without any environment.
std::string SourceFile(const std::string& relative);

// Whole file contents; "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace testsupport
