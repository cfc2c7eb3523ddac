#pragma once
// The language table as the game loads it ("DataAssets/LanguageConfig"): a JSON array of rows, each
// row an array of texts; column 0 is the key (the English text), column n the text of language n.
#include <string>
#include <string_view>
#include <vector>

namespace ToolUtil {

class LanguageTable {
 public:
  using Row = std::vector<std::string>;

  // The rows in table order. A row that is not an array of texts, or has no key, is skipped with a
  // warning naming its index; a text that is not a JSON array gives no rows and an error line.
  static std::vector<Row> Parse(std::string_view jsonText, std::string_view sourceName);
};

}  // namespace ToolUtil
