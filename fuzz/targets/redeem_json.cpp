// The redeem client's JSON reader with any text: what it accepts, the writer writes so that
// reading it again gives the value that was read.
#include "fuzz_target.h"
#include "redeem/json.h"

MC_FUZZ_TARGET(redeem_json) {
  using JexNS::Json;
  const JexNS::JsonValue value = Json::Deserialize(input);
  if (value.IsNone()) return;
  const std::string text = Json::Serialize(value);
  const JexNS::JsonValue again = Json::Deserialize(text);
  fuzz::Check(again == value, "write-then-read gives the value that was read");
  fuzz::Check(Json::Serialize(again) == text, "a value read back is written alike");
}
