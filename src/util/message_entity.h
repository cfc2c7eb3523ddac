#pragma once
// The payload of a message-center message: an optional key and positional values of any type.
#include <any>
#include <optional>
#include <string>
#include <vector>

namespace Velnora::ToolUtil {

class MessageEntity {
 public:
  MessageEntity() = default;
  template <class... Values>
  explicit MessageEntity(std::optional<std::string> key, Values&&... values) : Key(std::move(key)) {
    (Value.emplace_back(std::forward<Values>(values)), ...);
  }

  std::optional<std::string> Key;  // every sender leaves it empty
  std::vector<std::any> Value;
};

}  // namespace Velnora::ToolUtil
