/*
 * Picks a positional value out of a message by asking std::any for one exact type, without
 * converting between types.
 */
#include "cashout/cash_out_payload.h"

#include <any>

namespace Velnora {
namespace {

template <class T>
const T* At(const ToolUtil::MessageEntity* entity, size_t index) {
  if (!entity || index >= entity->Value.size()) return nullptr;
  // The pointer form of any_cast gives null on another type instead of throwing.
  return std::any_cast<T>(&entity->Value[index]);
}

}  // namespace

std::optional<std::string> CashOutPayload::Text(const ToolUtil::MessageEntity* entity, size_t index) {
  if (const auto* text = At<std::string>(entity, index)) return *text;
  // A string literal is held as const char*, not std::string, so it needs its own try.
  if (const auto* chars = At<const char*>(entity, index); chars && *chars) return std::string(*chars);
  return std::nullopt;
}

std::optional<bool> CashOutPayload::Bool(const ToolUtil::MessageEntity* entity, size_t index) {
  if (const auto* value = At<bool>(entity, index)) return *value;
  return std::nullopt;
}

std::optional<int64_t> CashOutPayload::Id(const ToolUtil::MessageEntity* entity, size_t index) {
  // A plain int does not match: an id sent as int reads as none.
  if (const auto* value = At<int64_t>(entity, index)) return *value;
  return std::nullopt;
}

}  // namespace Velnora
