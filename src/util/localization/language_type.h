#pragma once
// The eighteen interface languages. The value is also the language's column in the language table
// and part of its image folder name ("Imgs/PT/...").
#include <cstdint>

namespace ToolUtil {

enum class LanguageType : int32_t {
  En = 0,
  ID = 1,
  PT = 2,
  JP = 3,
  Thai = 4,
  Ru = 5,
  My = 6,
  Vi = 7,
  Ar = 8,
  Tr = 9,
  Phi = 10,
  CN = 11,
  De = 12,
  IDN = 13,
  Es = 14,
  Fr = 15,
  TW = 16,
  Kr = 17,
};

}  // namespace ToolUtil
