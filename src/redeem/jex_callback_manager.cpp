#include "redeem/jex_callback_manager.h"

#include <limits>

#include "platform/core/app_data.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_base.h"
#include "redeem/jex_sdk.h"
#include "redeem/jex_store.h"
#include "redeem/json.h"

namespace JexNS {
JsonValue JexCallbackManager::BuildRequest(const InitInfo& initInfo, const std::string& email, const std::string& account,
                       const JexItem& item) {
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

void JexCallbackManager::SendReviewByItem(const std::string& email, const std::string& account, const JexItem& item,
                                          ReviewSuccess success, ReviewFail fail, platform::Lifetime caller) {
  JsonValue request = BuildRequest(jexSdk.initInfo, email, account, item);
  JexBase::Log(JexSdk::CASH_URL + " : " + JexBase::MaskForLog(request));
  JexBase::HttpPostJson(
      jexSdk.Host(), JexSdk::CASH_URL, Json::Serialize(request), JexSdk::AES_SECRET,
      [this, item, success, fail](std::optional<std::string> answer) { OnAnswer(answer, item, success, fail); },
      [fail](int64_t code, std::string message) {
        if (fail) fail(code, message);
      },
      caller);
}

void JexCallbackManager::OnAnswer(const std::optional<std::string>& answer, const JexItem& item,
                                  const ReviewSuccess& success, const ReviewFail& fail) {
  auto unusable = [&fail](const std::string& why) {
    JexBase::Log("review answer is unusable: " + why);
    if (fail) fail(JexBase::CODE_BAD_ANSWER, "unusable review answer: " + why);
  };
  if (!answer) return unusable("it does not decrypt");
  JexBase::Log(*answer);
  JsonValue root = Json::Deserialize(*answer);
  const JsonValue* isSuccess = root.Find("isSuccess");
  if (!isSuccess || !isSuccess->AsBool()) return unusable("no boolean isSuccess");
  if (!*isSuccess->AsBool()) {
    const JsonValue* msg = root.Find("msg");
    std::string m = msg && msg->AsString() ? *msg->AsString() : "";
    JexBase::Log("review is not pass right now. reason:" + m);
    if (fail) fail(-1, "review is not pass right now." + m);
    return;
  }
  const JsonValue* data = root.Find("data");
  const JsonValue* reviewId = data ? data->Find("reviewId") : nullptr;
  const JsonValue* timestamp = data ? data->Find("timestamp") : nullptr;
  if (!reviewId || !(reviewId->AsString() || reviewId->IsNone())) return unusable("no reviewId");
  if (!timestamp || !timestamp->AsInt() || *timestamp->AsInt() < std::numeric_limits<int>::min() ||
      *timestamp->AsInt() > std::numeric_limits<int>::max())
    return unusable("no 32-bit timestamp");
  std::string id = reviewId->AsString() ? *reviewId->AsString() : "";
  jexSdk.achievementManager->SubCash(item.currency, item.value);
  jexSdk.achievementManager->SaveReviewID(id);
  JexStore::Save();
  if (success) success(id, static_cast<int>(*timestamp->AsInt()));
}

}  // namespace JexNS
