#pragma once
// The redeem client's JSON reader and writer, used for every exchange with the redeem server and
// for the cached configuration file.
#include <string>
#include <string_view>

#include "redeem/json_value.h"

namespace JexNS {

class Json {
 public:
  // Larger input is refused unread; deeper nesting is refused where it starts.
  static constexpr size_t kMaxInputBytes = size_t{4} * 1024 * 1024;
  static constexpr int kMaxDepth = 256;

  // Reads one JSON text. Malformed, too large or too deep input gives none, and so does a string or
  // key that is not valid UTF-8 or holds a lone surrogate escape; `error`, when given, then says
  // why and where.
  static JsonValue Deserialize(std::string_view text, std::string* error = nullptr);
  // Writes a value as compact JSON text: map keys in map order, non-ASCII as \uXXXX escapes,
  // numbers as NumberText writes them (non-finite as null). Reading the text back gives the value
  // that was read: the same strings and keys, and the same numbers (a whole double may come back
  // as an integer of the same value; a negative zero stays negative).
  static std::string Serialize(const JsonValue& value);
};

}  // namespace JexNS
