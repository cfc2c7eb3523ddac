// Every fuzz target over its seeds (fuzz/seeds/<target>) and over the inputs fuzzing found
// (tests/fuzz/<target>): none may crash or break a property, in any build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "fuzz_target.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string SourceDir() { return testsupport::SourceFile(""); }

std::string ReadAll(const fs::path& path) {
  // Binary mode hands the target the file's exact bytes, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty file inserts nothing and sets only the stream's failbit, so the target still gets an
  // empty string.
  text << in.rdbuf();
  return text.str();
}

class FuzzReplayTest : public testsupport::QuietTest {};

TEST_F(FuzzReplayTest, EveryTargetSurvivesItsSeedsAndFoundInputs) {
  // Without this floor, an empty target list would skip the loop and pass.
  ASSERT_GE(fuzz::Targets().size(), 7u);
  size_t replayed = 0;
  for (const auto& [name, target] : fuzz::Targets()) {
    size_t inputs = 0;
    for (const fs::path& folder :
         {fs::path(SourceDir()) / "fuzz/seeds" / name, fs::path(SourceDir()) / "tests/fuzz" / name}) {
      // With an error code, a missing folder is skipped instead of throwing, so a target needs
      // only one of the two.
      std::error_code error;
      if (!fs::is_directory(folder, error)) continue;
      for (const auto& entry : fs::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        target(ReadAll(entry.path()));
        ++inputs;
      }
    }
    // Counted over both folders; a failure here still lets the remaining targets run.
    EXPECT_GT(inputs, 0u) << name << " has no seeds";
    replayed += inputs;
  }
  std::cout << "fuzz replay: " << replayed << " inputs over " << fuzz::Targets().size() << " targets\n";
}

}  // namespace
