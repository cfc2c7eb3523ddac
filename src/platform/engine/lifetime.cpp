/*
 * Keeps the generation table behind Lifetime: Acquire() takes a freed slot or grows the table, and
 * Kill() bumps the generation and returns the slot.
 */
#include "platform/engine/lifetime.h"

#include <vector>

namespace platform {
namespace detail {
namespace {
std::vector<uint32_t>& Generations() {
  static std::vector<uint32_t> gens(1, 0);
  return gens;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> slots;
  return slots;
}
}  // namespace
uint32_t* gLifeGenerations = Generations().data();
}  // namespace detail

Lifetime Lifetime::Acquire() {
  auto& gens = detail::Generations();
  auto& free = detail::FreeSlots();
  uint32_t slot;
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(gens.size());
    gens.push_back(1);
    // Growing the vector may move its storage, so the inline readers' pointer is refreshed.
    detail::gLifeGenerations = gens.data();
  }
  return Lifetime(slot, gens[slot]);
}

void Lifetime::Kill(Lifetime& life) {
  if (life._slot == 0) return;
  auto& gens = detail::Generations();
  // A second Kill must not free the slot twice.
  if (gens[life._slot] == life._gen) {
    ++gens[life._slot];
    detail::FreeSlots().push_back(life._slot);
  }
}

}  // namespace platform
