/*
 * Registers a folder of files as text assets and checks which names they can be read back under.
 * The files are written into a temporary folder, and the engine is reset before and after each
 * test so that registered assets do not carry over.
 */
#include "platform/assets/data_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "support/test_env.h"

namespace {

class DataAssetsTest : public testsupport::QuietTest {
 protected:
  void SetUp() override {
    QuietTest::SetUp();
    platform::Engine::Instance().Reset();
  }
  void TearDown() override {
    platform::Engine::Instance().Reset();
    QuietTest::TearDown();
  }
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path path = std::filesystem::path(folder.Path()) / relative;
    // An ofstream does not create missing folders, so the parents have to exist first.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is registered. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
  }
  testsupport::TempDir folder;
};

TEST_F(DataAssetsTest, FilesAreNamedByTheirPathWithoutTheExtension) {
  Write("DataAssets/LanguageConfig.json", "[]");
  // Only the last extension is dropped: config.v2.json becomes config.v2.
  Write("DataAssets/Deep/More/config.v2.json", "{\"a\": 1}");
  Write("README", "plain");
  Write(".hidden/secret.json", "no");
  Write("DataAssets/.swap.json", "no");
  Write("Same/name.json", "first");
  Write("Same/name.txt", "second");

  // Seven files are written. Two are skipped for a name starting with a dot, in the file or its
  // folder, and name.txt loses to name.json, which leaves 4.
  EXPECT_EQ(platform::DataAssets::RegisterFolder(folder.Path()), 4);
  ASSERT_TRUE(platform::Resources::HasTextAsset("DataAssets/LanguageConfig"));
  EXPECT_EQ(platform::Resources::TextAsset("DataAssets/LanguageConfig")->text, "[]");
  EXPECT_EQ(platform::Resources::TextAsset("DataAssets/Deep/More/config.v2")->text, "{\"a\": 1}");
  EXPECT_EQ(platform::Resources::TextAsset("README")->text, "plain");
  EXPECT_EQ(platform::Resources::TextAsset("Same/name")->text, "first");
  EXPECT_FALSE(platform::Resources::HasTextAsset(".hidden/secret"));
  EXPECT_FALSE(platform::Resources::HasTextAsset("DataAssets/.swap"));
  EXPECT_TRUE(log->Contains("Same/name.txt has the same name"));
}

TEST_F(DataAssetsTest, AMissingFolderIsLoggedAndRegistersNothing) {
  // A missing folder is no exception, just a count of 0 and a log line.
  EXPECT_EQ(platform::DataAssets::RegisterFolder(folder.File("nowhere")), 0);
  EXPECT_TRUE(log->Contains("no data folder"));
}

}  // namespace
