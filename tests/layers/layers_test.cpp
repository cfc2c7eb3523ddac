/*
 * Holds the includes under src/ to the ranks in src/layers.txt. The LayerTableTest cases try the
 * parser and the rule on small inline tables. The LayersTest cases load the real table through
 * TreeTable and walk the tree found under MC_SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "layers/layer_table.h"
#include "support/test_env.h"

namespace layers {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  const char* dir = std::getenv("MC_SOURCE_DIR");
  // Without the variable the path is empty, so src/ is looked up relative to the working
  // directory.
  return dir ? fs::path(dir) : fs::path();
}

LayerTable TreeTable() {
  std::optional<LayerTable> table = LayerTable::Parse(
      testsupport::ReadFile((SourceDir() / "src" / "layers.txt").string()));
  EXPECT_TRUE(table.has_value()) << "src/layers.txt does not parse";
  // EXPECT does not stop the test, so a table that fails to parse goes on as an empty one that
  // knows no folder.
  return table.value_or(LayerTable{});
}

// Every include of `src/` that names a top folder of src/ and breaks the table, as "file:line: include".
std::vector<std::string> WrongIncludes(const fs::path& src, const LayerTable& table) {
  // Captures the first folder of a quoted include; angle brackets and includes without a folder do
  // not match.
  static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/[^"]*")");
  std::vector<std::string> wrong;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    // The first part of the relative path: game/board/a.cpp gives game.
    const std::string from = fs::relative(entry.path(), src).begin()->string();
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string to = match[1];
      if (!table.Knows(to)) continue;  // a library's own folder, such as nlohmann/
      // Knows(from) comes first because Allows throws on a folder without a row.
      if (!table.Knows(from) || !table.Allows(from, to))
        wrong.push_back(fs::relative(entry.path(), src).string() + ":" + std::to_string(number) + ": " +
                        line);
    }
  }
  return wrong;
}

TEST(LayerTableTest, RanksDecideWhatMayBeIncluded) {
  std::optional<LayerTable> table = LayerTable::Parse(
      "# lowest first\n1 platform\n2 util\n2 redeem\n3 game\n");
  ASSERT_TRUE(table);
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  // util and redeem share rank 2, so neither may include the other.
  const Case cases[] = {
      {"game", "platform", true},  {"game", "util", true},     {"game", "game", true},
      {"platform", "game", false}, {"util", "game", false},    {"util", "redeem", false},
      {"redeem", "util", false},   {"util", "platform", true},
  };
  for (const Case& c : cases) EXPECT_EQ(table->Allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(LayerTableTest, MalformedRowsAreRefused) {
  // In order: no rank, a third field, a folder listed twice, a rank that is no number.
  for (const char* text : {"platform\n", "1 platform extra\n", "1 platform\n2 platform\n", "x platform\n"})
    EXPECT_FALSE(LayerTable::Parse(text)) << text;
}

TEST(LayersTest, EveryTopFolderOfSrcHasARow) {
  const LayerTable table = TreeTable();
  for (const auto& entry : fs::directory_iterator(SourceDir() / "src")) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(table.Knows(entry.path().filename().string())) << entry.path();
  }
}

TEST(LayersTest, NoIncludeOfSrcCrossesALayerUpwards) {
  const std::vector<std::string> wrong = WrongIncludes(SourceDir() / "src", TreeTable());
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << "includes against src/layers.txt:" << list;
}

}  // namespace
}  // namespace layers
