#pragma once
// The two vibration lengths a caller may ask for.

namespace util {

enum class ShakeType { Short = 0, Long = 1 };

}  // namespace util
