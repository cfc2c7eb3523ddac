#include "redeem/jex_callback_manager.h"

#include <cmath>
#include <limits>

#include "platform/core/app_data.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_base.h"
#include "redeem/jex_host.h"
#include "redeem/jex_ledger.h"
#include "redeem/jex_sdk.h"
#include "redeem/jex_store.h"
#include "redeem/json.h"

namespace JexNS {
JsonValue JexCallbackManager::BuildRequest(const InitInfo& initInfo, const std::string& email,
                                           const std::string& account, const JexItem& item) {
  JsonMap cashInfo;
  cashInfo.Set("amount", JexAchievementManager::GetCash(item.currency));
  cashInfo.Set("paypalAccount", account);
  cashInfo.Set("email", email);
  cashInfo.Set("itemName", item.name);
  cashInfo.Set("itemValue", item.value);
  cashInfo.Set("itemCurrency", item.currency);
  JsonMap achievement;
  for (auto& [key, value] : JexStore::GetAll()) achievement.Set(key, value);
  JsonMap request;
  request.Set("gameId", initInfo.gameId);
  request.Set("packageName", platform::AppData::PackageName());
  request.Set("system", "android");
  request.Set("deviceId", initInfo.deviceId);
  request.Set("idfa", initInfo.idfa);
  request.Set("cashInfo", std::move(cashInfo));
  request.Set("achievement", std::move(achievement));
  return JsonValue(std::move(request));
}

std::optional<std::string> JexCallbackManager::CheckAmounts(float balance, const JexItem& item) {
  if (!std::isfinite(balance)) return "the balance of " + item.currency + " is not a finite number";
  if (!std::isfinite(item.value)) return "the value of " + item.name + " is not a finite number";
  return std::nullopt;
}

void JexCallbackManager::SendReviewByItem(const std::string& email, const std::string& account,
                                          const JexItem& item, const ReviewSuccess& success,
                                          const ReviewFail& fail, platform::Lifetime caller) {
  if (auto why = CheckAmounts(JexAchievementManager::GetCash(item.currency), item)) {
    JexBase::Log("review not sent: " + *why);
    // Answered on the next frame, as every answer is.
    jexSdk.Host().After(0.0, [fail, caller, message = *why]() {
      if (fail && caller.Alive()) fail(JexBase::CODE_BAD_AMOUNT, message);
    });
    return;
  }
  JsonValue request = BuildRequest(jexSdk.initInfo, email, account, item);
  JexBase::Log(JexSdk::CASH_URL + " : " + JexBase::MaskForLog(request));
  JexBase::HttpPostJson(
      jexSdk.Host(), JexSdk::CASH_URL, Json::Serialize(request), JexSdk::AES_SECRET,
      [this, item, success, fail](const std::optional<std::string>& answer) {
        OnAnswer(answer, item, success, fail);
      },
      [fail](int64_t code, const std::string& message) {
        if (fail) fail(code, message);
      },
      caller);
}

JexCallbackManager::ReviewAnswer JexCallbackManager::ReadAnswer(const std::optional<std::string>& answer) {
  ReviewAnswer read;
  auto unusable = [&read](std::string why) {
    read.kind = ReviewAnswer::Kind::Unusable;
    read.message = std::move(why);
    return read;
  };
  if (!answer) return unusable("it does not decrypt");
  JsonValue root = Json::Deserialize(*answer);
  const JsonValue* isSuccess = root.Find("isSuccess");
  if (!isSuccess || !isSuccess->AsBool()) return unusable("no boolean isSuccess");
  if (!*isSuccess->AsBool()) {
    const JsonValue* msg = root.Find("msg");
    read.kind = ReviewAnswer::Kind::Refused;
    read.message = msg && msg->AsString() ? *msg->AsString() : "";
    return read;
  }
  const JsonValue* data = root.Find("data");
  const JsonValue* reviewId = data ? data->Find("reviewId") : nullptr;
  const JsonValue* timestamp = data ? data->Find("timestamp") : nullptr;
  if (!reviewId || !(reviewId->AsString() || reviewId->IsNone())) return unusable("no reviewId");
  if (!timestamp || !timestamp->AsInt() || *timestamp->AsInt() < std::numeric_limits<int>::min() ||
      *timestamp->AsInt() > std::numeric_limits<int>::max())
    return unusable("no 32-bit timestamp");
  read.kind = ReviewAnswer::Kind::Accepted;
  read.reviewId = reviewId->AsString() ? *reviewId->AsString() : "";
  read.timestamp = static_cast<int>(*timestamp->AsInt());
  return read;
}

void JexCallbackManager::OnAnswer(const std::optional<std::string>& answer, const JexItem& item,
                                  const ReviewSuccess& success, const ReviewFail& fail) {
  if (answer) JexBase::Log("review answer " + JexBase::AnswerForLog(*answer));
  ReviewAnswer read = ReadAnswer(answer);
  switch (read.kind) {
    case ReviewAnswer::Kind::Unusable:
      JexBase::Log("review answer is unusable: " + read.message);
      if (fail) fail(JexBase::CODE_BAD_ANSWER, "unusable review answer: " + read.message);
      return;
    case ReviewAnswer::Kind::Refused:
      JexBase::Log("review is not pass right now. reason:" + read.message);
      if (fail) fail(-1, "review is not pass right now." + read.message);
      return;
    case ReviewAnswer::Kind::Accepted: break;
  }
  JexLedger::Debit(item.currency, item.value, {"cash_out", item.name, "", read.reviewId},
                   [&read] { JexAchievementManager::SaveReviewID(read.reviewId); });
  JexStore::Save();
  if (success) success(read.reviewId, read.timestamp);
}

}  // namespace JexNS
