#pragma once
// The cells of one spreadsheet as texts, row by row (rows may be shorter than columnNum).
#include <string>
#include <vector>

namespace langimport {

struct Sheet {
  std::vector<std::vector<std::string>> rows;
  int columnNum = 0;  // the widest row
  int rowNum = 0;
};

}  // namespace langimport
