// The transport decryption with any bytes, then the reader of what it yields; and any bytes sealed
// and opened again are the same bytes.
#include "fuzz_target.h"
#include "redeem/jex_base.h"
#include "redeem/json.h"

MC_FUZZ_TARGET(decrypt) {
  using JexNS::JexBase;
  static const std::string key = "k3y-0f-16-chars!";
  if (auto plain = JexBase::AesDecryptorBase64(input, key)) (void)JexNS::Json::Deserialize(*plain);
  const auto sealed = JexBase::AesEncryptorBase64(input, key);
  fuzz::Check(sealed.has_value(), "any bytes can be sealed");
  fuzz::Check(JexBase::AesDecryptorBase64(*sealed, key) == std::string(input), "sealed bytes open to themselves");
}
