/*
 * Decodes UTF-8 one sequence at a time and checks a whole string by stepping from sequence to
 * sequence. IsValid passes ASCII bytes itself and leaves the rest to SequenceAt, whose 0 ends the
 * scan.
 */
#include "redeem/utf8_text.h"

namespace JexNS {

size_t Utf8Text::SequenceAt(std::string_view text, size_t at, char32_t* codePoint) {
  if (at >= text.size()) return 0;
  auto lead = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  char32_t cp = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    length = 1, cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  // Cannot wrap, because `at` is already known to be below the size.
  if (text.size() - at < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // Rejects overlong forms: the bytes C0 80 decode to 0, below the 0x80 that two bytes must reach.
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (codePoint) *codePoint = cp;
  return length;
}

bool Utf8Text::IsValid(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    size_t length = SequenceAt(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace JexNS
