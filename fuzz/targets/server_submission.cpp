// The redeem server's reader of a client's decrypted submission with any text: a request that reads
// has every text field as sent, no NUL, and an achievement record that is a JSON object of texts.
#include <cmath>
#include <nlohmann/json.hpp>

#include "fuzz_target.h"
#include "submission_request.h"

MC_FUZZ_TARGET(server_submission) {
  std::string why;
  const auto read = redeemserver::SubmissionRequest::Read(std::string(input), &why);
  if (!read) {
    fuzz::Check(!why.empty(), "a refused request says why");
    return;
  }
  const nlohmann::json sent = nlohmann::json::parse(input);
  fuzz::Check(read->deviceId == sent["deviceId"].get<std::string>(), "the device id as sent");
  fuzz::Check(read->email == sent["cashInfo"]["email"].get<std::string>(), "the email as sent");
  fuzz::Check(std::isfinite(read->itemValue) && std::isfinite(read->amount), "amounts are finite");
  fuzz::Check(read->account.find('\0') == std::string::npos, "no NUL in an account");
  const nlohmann::json achievement = nlohmann::json::parse(read->achievement, nullptr, false);
  fuzz::Check(achievement.is_object(), "the achievement record is an object");
  for (const auto& item : achievement.items())
    fuzz::Check(item.value().is_string(), "achievements are texts");
}
