#include "platform/render/bidi_text.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace platform::render {

BidiText::Paragraph BidiText::Levels(std::u32string_view paragraph) {
  Paragraph out;
  out.levels.assign(paragraph.size(), 0);
  // Only letters from Hebrew on and the direction controls can make anything right to left.
  const bool plain = std::all_of(paragraph.begin(), paragraph.end(), [](char32_t c) {
    return c < 0x0590 || (c > 0x08FF && c < 0x200E) || (c > 0x200F && c < 0x202A) ||
           (c > 0x202E && c < 0x2066) || (c > 0x2069 && c < 0xFB1D) || (c > 0xFDFF && c < 0xFE70) ||
           (c > 0xFEFF && c < 0x10800);
  });
  if (plain) return out;
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
  const auto* chars = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  const auto length = static_cast<FriBidiStrIndex>(paragraph.size());
  std::vector<FriBidiCharType> types(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  std::vector<FriBidiLevel> levels(paragraph.size());
  fribidi_get_bidi_types(chars, length, types.data());
  fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) ==
      0)
    return out;  // out of memory: left to right as stored
  out.rtl = FRIBIDI_IS_RTL(direction);
  for (size_t i = 0; i < levels.size(); ++i)
    out.levels[i] = static_cast<uint8_t>(std::max<FriBidiLevel>(levels[i], 0));
  return out;
}

std::vector<size_t> BidiText::VisualOrder(const std::vector<uint8_t>& pieceLevels) {
  std::vector<size_t> order(pieceLevels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  if (pieceLevels.empty()) return order;
  const uint8_t highest = *std::max_element(pieceLevels.begin(), pieceLevels.end());
  uint8_t lowestOdd = highest;
  for (uint8_t level : pieceLevels)
    if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
  if (lowestOdd % 2 == 0) return order;  // nothing reads right to left
  // From the highest level down to the lowest odd one, reverse every stretch at that level or above.
  for (int level = highest; level >= lowestOdd; --level) {
    for (size_t i = 0; i < order.size();) {
      if (pieceLevels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < order.size() && pieceLevels[order[end]] >= level) ++end;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace platform::render
