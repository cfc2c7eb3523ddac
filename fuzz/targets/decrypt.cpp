// The transport decryption with any bytes, then the reader of what it yields; and any text sealed
// opens to itself again, while bytes that are not UTF-8 never open.
#include "fuzz_target.h"
#include "redeem/jex_base.h"
#include "redeem/json.h"
#include "redeem/utf8_text.h"

MC_FUZZ_TARGET(decrypt) {
  using JexNS::JexBase;
  static const std::string key = "k3y-0f-16-chars!";
  if (auto plain = JexBase::AesDecryptorBase64(input, key)) {
    fuzz::Check(JexNS::Utf8Text::IsValid(*plain), "what opens is UTF-8 text");
    (void)JexNS::Json::Deserialize(*plain);
  }
  const auto sealed = JexBase::AesEncryptorBase64(input, key);
  fuzz::Check(sealed.has_value(), "any bytes can be sealed");
  const auto opened = JexBase::AesDecryptorBase64(*sealed, key);
  if (JexNS::Utf8Text::IsValid(input))
    fuzz::Check(opened == std::string(input), "sealed text opens to itself");
  else
    fuzz::Check(!opened.has_value(), "sealed bytes that are not UTF-8 do not open");
}
