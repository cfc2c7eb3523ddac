#pragma once
// Shared helpers of the cash-out module: random orders and string lists in the preference store.
#include <string>
#include <vector>

namespace Velnora::ToolUtil {

class Tool {
 public:
  // 0 … length-1 in a uniformly random order (Fisher-Yates from the sorted list).
  static std::vector<int> RandomTheNum(int length);

  // An empty list stores nothing and answers false.
  static bool SetStringArray(const std::string& key, const std::string& separator,
                             const std::vector<std::string>& list);
  static bool SetStringArray(const std::string& key, const std::vector<std::string>& list) {
    return SetStringArray(key, "\n", list);
  }
  // Absent key: empty list (or defaultSize copies of defaultValue). Empty pieces are kept.
  static std::vector<std::string> GetStringArray(const std::string& key, const std::string& separator = "\n");
  static std::vector<std::string> GetStringArray(const std::string& key, const std::string& separator,
                                                 const std::string& defaultValue, int defaultSize);
  static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue,
                                                 int defaultSize) {
    return GetStringArray(key, "\n", defaultValue, defaultSize);
  }
};

}  // namespace Velnora::ToolUtil
