/*
 * Shuffles index lists and keeps string lists in the preference store as one joined text. A list
 * comes back unchanged provided no item contains the separator, since reading splits the text
 * wherever it occurs.
 */
#include "util/tool.h"

#include <numeric>
#include <utility>

#include "platform/core/random.h"
#include "platform/store/preference_store.h"

namespace Velnora::ToolUtil {

std::vector<int> Tool::RandomTheNum(int length) {
  std::vector<int> order(length > 0 ? static_cast<size_t>(length) : 0);
  std::iota(order.begin(), order.end(), 0);
  // The item at i must itself be a possible draw, or some orders could not occur. Lengths 0 and 1
  // skip the loop.
  for (int i = length - 1; i >= 1; --i) std::swap(order[i], order[platform::Random::Range(0, i)]);
  return order;
}

bool Tool::SetStringArray(const std::string& key, const std::string& separator,
                          const std::vector<std::string>& list) {
  if (list.empty()) return false;
  std::string joined = list.front();
  for (size_t i = 1; i < list.size(); ++i) joined += separator + list[i];
  return platform::Prefs().SetString(key, joined);
}

std::vector<std::string> Tool::GetStringArray(const std::string& key, const std::string& separator) {
  if (!platform::Prefs().HasKey(key)) return {};
  std::string text = platform::Prefs().GetString(key);
  std::vector<std::string> pieces;
  // An empty separator would be found at start again and again without moving on, so the text is
  // returned whole.
  if (separator.empty()) return {text};
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    pieces.push_back(text.substr(start, at - start));
  // The rest after the last separator: "a,,b" split at "," gives "a", "" and then "b" here.
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::string> Tool::GetStringArray(const std::string& key, const std::string& separator,
                                              const std::string& defaultValue, int defaultSize) {
  if (!platform::Prefs().HasKey(key))
    return std::vector<std::string>(defaultSize > 0 ? defaultSize : 0, defaultValue);
  return GetStringArray(key, separator);
}

}  // namespace Velnora::ToolUtil
