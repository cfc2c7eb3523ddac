#pragma once
// Reading the positional values of a cash-out message; a missing value or one of another type reads
// as none.
#include <cstdint>
#include <optional>
#include <string>

#include "util/message_entity.h"

namespace Velnora {

class CashOutPayload {
 public:
  static std::optional<std::string> Text(const ToolUtil::MessageEntity* entity, size_t index);
  static std::optional<bool> Bool(const ToolUtil::MessageEntity* entity, size_t index);
  static std::optional<int64_t> Id(const ToolUtil::MessageEntity* entity, size_t index);
};

}  // namespace Velnora
