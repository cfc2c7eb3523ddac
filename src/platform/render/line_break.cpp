/*
 * Answers, for each character of a text, whether a line may wrap just before it. A first pass
 * judges neighbouring pairs by spaces and ideographs; a second hands each run of Thai letters to
 * libthai, which can only add places. The first character is never marked.
 */
#include "platform/render/line_break.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <memory>

#include "platform/core/log.h"

namespace platform::render {
namespace {

// Chinese ideographs, kana and full-width forms: each character is a place to wrap.
bool IsIdeographic(char32_t c) {
  // Hangul syllables lie outside these ranges, so two of them side by side give no place to wrap.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x30FF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// Characters that must not begin a line.
bool ClosesOrEnds(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．：；！？）」』】〉》〕ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!),.:;?]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

// Characters that must not be left at the end of a line.
bool Opens(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〈《〔([{$";
  return kOpening.find(c) != std::u32string_view::npos;
}

// Word starts inside a run of Thai letters, from the dictionary; none when it is not available.
void MarkThaiWords(std::u32string_view text, size_t begin, size_t end, std::vector<bool>& allowed) {
  // Loaded once, at the first Thai run, so a failure is logged once and later runs return early.
  static const std::unique_ptr<ThBrk, void (*)(ThBrk*)> breaker = [] {
    std::unique_ptr<ThBrk, void (*)(ThBrk*)> made(th_brk_new(nullptr), th_brk_delete);
    if (!made) platform::Log::Warn("text: the Thai word dictionary did not load; Thai wraps at spaces only");
    return made;
  }();
  if (!breaker || end - begin < 2) return;
  static_assert(sizeof(thwchar_t) == sizeof(char32_t));
  // The copy supplies the terminating zero that a view does not have and the library's string
  // argument needs.
  std::u32string run(text.substr(begin, end - begin));
  std::vector<int> positions(run.size());
  int found = th_brk_wc_find_breaks(breaker.get(), reinterpret_cast<const thwchar_t*>(run.c_str()),
                                    positions.data(), positions.size());
  // Positions count from the start of the run, hence the added begin. Position 0 is skipped,
  // leaving the run's first letter to the pair rules.
  for (int i = 0; i < found; ++i)
    if (positions[static_cast<size_t>(i)] > 0)
      allowed[begin + static_cast<size_t>(positions[static_cast<size_t>(i)])] = true;
}

}  // namespace

std::vector<bool> LineBreak::Opportunities(std::u32string_view text) {
  std::vector<bool> allowed(text.size(), false);
  for (size_t i = 1; i < text.size(); ++i) {
    char32_t before = text[i - 1], at = text[i];
    // No wrap before a space, so in a row of spaces only the character after the last one can be
    // marked.
    if (IsSpace(at)) continue;
    // In 中、文 the wrap before 、 is refused because it closes, while the one before 文 is allowed.
    if (IsSpace(before) ||
        ((IsIdeographic(before) || IsIdeographic(at)) && !ClosesOrEnds(at) && !Opens(before)))
      allowed[i] = true;
  }
  for (size_t i = 0; i < text.size();) {
    if (!IsThai(text[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && IsThai(text[end])) ++end;
    MarkThaiWords(text, i, end, allowed);
    i = end;
  }
  return allowed;
}

}  // namespace platform::render
