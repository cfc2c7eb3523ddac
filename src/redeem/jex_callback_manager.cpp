/*
 * Sends a redemption to the server and settles the answer against the balance. A new submission is
 * checked, kept as a waiting review, saved and only then posted. Acceptance charges the balance
 * and clears the kept review, a refusal clears it without a charge, and an unknown outcome leaves
 * it for the next submission of that currency to send again. _sending covers the time a request is
 * out, the kept review the time until its outcome is known.
 */
#include "redeem/jex_callback_manager.h"

#include <cmath>
#include <limits>

#include "platform/core/app_data.h"
#include "platform/store/preference_store.h"
#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_base.h"
#include "redeem/jex_host.h"
#include "redeem/jex_ledger.h"
#include "redeem/jex_sdk.h"
#include "redeem/jex_store.h"
#include "redeem/jex_waiting_review.h"
#include "redeem/json.h"

namespace JexNS {
JsonValue JexCallbackManager::BuildRequest(const InitInfo& initInfo, const std::string& email,
                                           const std::string& account, const JexItem& item) {
  JsonMap cashInfo;
  // The balance before any charge for this item, since OnAnswer debits only after acceptance.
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

// Must run before the balance is compared: with a NaN on either side `balance < item.value` is
// false and would let the item through.
std::optional<std::string> JexCallbackManager::CheckAmounts(float balance, const JexItem& item) {
  if (!std::isfinite(balance)) return "the balance of " + item.currency + " is not a finite number";
  if (!std::isfinite(item.value)) return "the value of " + item.name + " is not a finite number";
  return std::nullopt;
}

// True leaves the submission waiting, false lets it be cleared: 0 and 503 give true, 404 and
// CODE_NO_SETTINGS give false.
bool JexCallbackManager::OutcomeUnknown(int64_t code) {
  // A 4xx turned the request away, and the client's own codes mean nothing went out; after no
  // answer (0), a server error or anything else the server may have stored it.
  return !(code >= 400 && code < 500) && code != JexBase::CODE_NO_SETTINGS;
}

void JexCallbackManager::SendReviewByItem(const std::string& email, const std::string& account,
                                          const JexItem& item, const ReviewSuccess& success,
                                          const ReviewFail& fail, platform::Lifetime caller) {
  // The inner closure copies what it needs, because it runs after this method's reference
  // parameters may be gone.
  auto refuse = [this, &fail, &caller](int64_t code, const std::string& why) {
    JexBase::Log("review not sent: " + why);
    // Answered on the next frame, as every answer is.
    jexSdk.Host().After(0.0, [fail, caller, code, why]() {
      if (fail && caller.Alive()) fail(code, why);
    });
  };
  const std::string& currency = item.currency;
  // One review per currency at a time: a second one would be checked against a balance the first
  // is about to take.
  if (_sending.contains(currency))
    return refuse(JexBase::CODE_WAITING, "a review of " + currency + " is out");
  // A kept body goes out as it was, so on a repeat the email and account passed in are not used
  // and the balance is not checked again.
  std::optional<std::string> body = JexWaitingReview::Body(currency);
  const bool again = body.has_value();
  if (again && !JexWaitingReview::IsFor(*body, item))
    return refuse(JexBase::CODE_WAITING, "another review of " + currency + " waits for its answer");
  if (again) {
    JexBase::Log("sending the review of " + item.name + " that got no answer again");
  } else {
    const float balance = JexAchievementManager::GetCash(currency);
    if (auto why = CheckAmounts(balance, item)) return refuse(JexBase::CODE_BAD_AMOUNT, *why);
    // A balance equal to the value passes, which SendReviewWithAllAmount relies on.
    if (balance < item.value)
      return refuse(JexBase::CODE_LOW_BALANCE, "the balance of " + currency + " is below " + item.name);
    JsonValue request = BuildRequest(jexSdk.initInfo, email, account, item);
    JexBase::Log(JexSdk::CASH_URL + " : " + JexBase::MaskForLog(request));
    body = Json::Serialize(request);
    // Kept before the post, so that an answer lost to a restart still leaves a submission to send
    // again.
    JexWaitingReview::Keep(currency, *body);
  }
  // The answer's charge must reach the disk: nothing goes out while the store holds changes it
  // could not write (the kept submission among them).
  JexStore::Save();
  if (platform::Prefs().HasUncommitted()) {
    // A new submission has not gone out, so it is dropped; a repeated one stays, because an
    // earlier attempt may have reached the server.
    if (!again) JexWaitingReview::Clear(currency);
    return refuse(JexBase::CODE_NOT_SAVED, "the store cannot save its changes");
  }
  // Both callbacks below erase this entry; left in place, it would refuse later reviews of the
  // currency with CODE_WAITING.
  _sending.insert(currency);
  // Not tied to the caller: an answer is settled even when the screen that asked is gone.
  JexBase::HttpPostJson(
      jexSdk.Host(), JexSdk::CASH_URL, *body, JexSdk::AES_SECRET,
      [this, item, success, fail, caller](const std::optional<std::string>& answer) {
        OnAnswer(answer, item, success, fail, caller);
      },
      [this, currency, fail, caller](int64_t code, const std::string& message) {
        _sending.erase(currency);
        if (OutcomeUnknown(code))
          JexBase::Log("no answer to the review of " + currency + ": it waits to be sent again");
        else
          JexWaitingReview::Clear(currency);
        if (fail && caller.Alive()) fail(code, message);
      });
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
  // AsBool gives a pointer: null means the value is not a boolean, and what it points to is the
  // verdict. The text "true" is therefore unusable, not an acceptance.
  if (!isSuccess || !isSuccess->AsBool()) return unusable("no boolean isSuccess");
  // A refusal needs no data, so it is settled before data is looked at; without a text in msg the
  // reason is empty.
  if (!*isSuccess->AsBool()) {
    const JsonValue* msg = root.Find("msg");
    read.kind = ReviewAnswer::Kind::Refused;
    read.message = msg && msg->AsString() ? *msg->AsString() : "";
    return read;
  }
  const JsonValue* data = root.Find("data");
  const JsonValue* reviewId = data ? data->Find("reviewId") : nullptr;
  const JsonValue* timestamp = data ? data->Find("timestamp") : nullptr;
  // A reviewId that is present but IsNone counts as accepted with an empty id; an absent one makes
  // the answer unusable, and the review keeps waiting.
  if (!reviewId || !(reviewId->AsString() || reviewId->IsNone())) return unusable("no reviewId");
  // Checked before the cast to int below: 2147483648 makes the answer unusable instead of being
  // narrowed.
  if (!timestamp || !timestamp->AsInt() || *timestamp->AsInt() < std::numeric_limits<int>::min() ||
      *timestamp->AsInt() > std::numeric_limits<int>::max())
    return unusable("no 32-bit timestamp");
  read.kind = ReviewAnswer::Kind::Accepted;
  read.reviewId = reviewId->AsString() ? *reviewId->AsString() : "";
  read.timestamp = static_cast<int>(*timestamp->AsInt());
  return read;
}

void JexCallbackManager::OnAnswer(const std::optional<std::string>& answer, const JexItem& item,
                                  const ReviewSuccess& success, const ReviewFail& fail,
                                  platform::Lifetime caller) {
  // Erased before the callbacks run, so a callback can submit for this currency again.
  _sending.erase(item.currency);
  if (answer) JexBase::Log("review answer " + JexBase::AnswerForLog(*answer));
  ReviewAnswer read = ReadAnswer(answer);
  // An expired caller loses only its callback; clearing and charging go on without it.
  const bool told = caller.Alive();
  switch (read.kind) {
    case ReviewAnswer::Kind::Unusable:
      JexBase::Log("review answer is unusable: " + read.message + "; the review waits to be sent again");
      if (fail && told) fail(JexBase::CODE_BAD_ANSWER, "unusable review answer: " + read.message);
      return;
    case ReviewAnswer::Kind::Refused:
      JexBase::Log("review is not pass right now. reason:" + read.message);
      JexWaitingReview::Clear(item.currency);
      if (fail && told) fail(-1, "review is not pass right now." + read.message);
      return;
    case ReviewAnswer::Kind::Accepted: break;
  }
  // The charge, its review id, the cleared submission and what the caller records for it (the
  // item's state) are one commit; until it is on disk the kept submission still stands for it.
  JexLedger::Debit(item.currency, item.value, {"cash_out", item.name, "", read.reviewId}, [&] {
    // Both steps belong inside the ledger's record: done after it, a stop in between could leave
    // the charge made and the submission still waiting to be sent again.
    JexAchievementManager::SaveReviewID(read.reviewId);
    JexWaitingReview::Clear(item.currency);
    if (success && told) success(read.reviewId, read.timestamp);
  });
  JexStore::Save();
}

}  // namespace JexNS
