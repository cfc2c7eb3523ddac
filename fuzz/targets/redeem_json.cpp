// The redeem client's JSON reader with any text: what it accepts, the writer writes so that
// reading it again gives the value that was read (a whole number read as a double may come back
// as an integer of the same value, as the writer writes plain decimals).
#include <cmath>

#include "fuzz_target.h"
#include "redeem/json.h"

namespace {

using JexNS::JsonValue;

bool SameValue(const JsonValue& read, const JsonValue& reread) {
  if (auto a = read.AsNumber()) {
    auto b = reread.AsNumber();
    const bool kindKept = read.GetKind() == reread.GetKind() ||
                          (read.AsDouble() && reread.AsInt() && *a == std::trunc(*a));
    return b && kindKept && *a == *b && std::signbit(*a) == std::signbit(*b);
  }
  if (read.GetKind() != reread.GetKind()) return false;
  if (const JexNS::JsonList* list = read.AsList()) {
    const JexNS::JsonList& other = *reread.AsList();
    if (list->size() != other.size()) return false;
    for (size_t i = 0; i < list->size(); ++i)
      if (!SameValue((*list)[i], other[i])) return false;
    return true;
  }
  if (const JexNS::JsonMap* map = read.AsMap()) {
    const JexNS::JsonMap& other = *reread.AsMap();
    if (map->Size() != other.Size()) return false;
    for (auto a = map->begin(), b = other.begin(); a != map->end(); ++a, ++b)
      if (a->first != b->first || !SameValue(a->second, b->second)) return false;
    return true;
  }
  return read == reread;
}

}  // namespace

MC_FUZZ_TARGET(redeem_json) {
  using JexNS::Json;
  const JsonValue value = Json::Deserialize(input);
  if (value.IsNone()) return;
  const std::string text = Json::Serialize(value);
  const JsonValue again = Json::Deserialize(text);
  fuzz::Check(SameValue(value, again), "write-then-read gives the value that was read");
  fuzz::Check(Json::Serialize(again) == text, "a value read back is written alike");
}
