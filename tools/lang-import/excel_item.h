#pragma once
// One row of the language table: the key (the English text) followed by one text per language.
#include <string>
#include <vector>

namespace langimport {

struct ExcelItem {
  std::vector<std::string> Items;
};

}  // namespace langimport
