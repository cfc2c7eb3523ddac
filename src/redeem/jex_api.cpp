/*
 * Forwards the game's calls to the client object, JexSdk::instance, after checking that what the
 * call needs exists. Offers, item lists and reviews need the open status; crediting and reading a
 * balance need just the client object and its achievement manager; the counters go straight to the
 * store. Crediting runs through the ledger and then saves the store, and clock answers are
 * validated here before the caller gets them.
 */
#include "redeem/jex_api.h"

#include <limits>

#include "redeem/jex_achievement_manager.h"
#include "redeem/jex_base.h"
#include "redeem/jex_host.h"
#include "redeem/jex_pop_manager.h"
#include "redeem/jex_store.h"
#include "redeem/jex_waiting_review.h"
#include "redeem/json.h"

namespace JexNS {
namespace {

const char* NOT_INIT_TEXT = "jexsdk is not init";

}  // namespace

// Status and object are tested together because callers dereference JexSdk::instance right after a
// true result.
bool JexApi::IsOpen() { return JexSdk::jexStatus == JexStatus::JEX_OPEN && JexSdk::instance; }

void JexApi::Init(const InitInfo& initInfo, OpenJexSuccess success, OpenJexFail fail) {
  if (!JexSdk::instance) {
    JexBase::Log("the client object does not exist");
    if (fail) fail("the client object does not exist");
    return;
  }
  JexSdk::instance->Init(initInfo, std::move(success), std::move(fail));
}

JexStatus JexApi::GetJexStatus() { return JexSdk::jexStatus; }

void JexApi::GetTimestampFromNetwork(JexHost& host, const TimestampSuccess& success,
                                     const TimestampFail& fail, platform::Lifetime caller) {
  if (JexSdk::TIME_UTL.empty()) {
    // Deferred so that the caller gets the failure after this call has returned. `fail` is copied
    // into the closure because the reference may be gone by then, and the caller may have expired
    // meanwhile.
    host.After(0.0, [fail, caller]() {
      if (fail && caller.Alive()) fail(JexBase::CODE_NO_SETTINGS, "the redeem server address is not set");
    });
    return;
  }
  JexBase::HttpGET(
      host, JexSdk::TIME_UTL,
      [success, fail](const std::optional<std::string>& text) {
        auto seconds = ReadClockAnswer(text.value_or(""));
        if (!seconds) {
          JexBase::Log("unusable clock answer " + JexBase::AnswerForLog(text.value_or("")));
          if (fail) fail(JexBase::CODE_BAD_ANSWER, "unusable clock answer");
          return;
        }
        if (success) success(*seconds);
      },
      [fail](int64_t code, const std::string& message) {
        if (fail) fail(code, message);
      },
      caller);
}

// A missing or non-integer "timestamp" leaves seconds at 0, so one range test refuses it together
// with zero, negative and oversized values. 1700000000123 gives 1700000000; 999 divides down to 0
// and gives none.
std::optional<int> JexApi::ReadClockAnswer(std::string_view answer) {
  JsonValue root = Json::Deserialize(answer);
  const JsonValue* timestamp = root.Find("timestamp");
  const int64_t* millis = timestamp ? timestamp->AsInt() : nullptr;
  int64_t seconds = millis ? *millis / 1000 : 0;
  if (seconds <= 0 || seconds > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(seconds);
}

void JexApi::GetTimestampFromNetwork(const TimestampSuccess& success, const TimestampFail& fail,
                                     platform::Lifetime caller) {
  if (!JexSdk::instance) {
    JexBase::Log("the client object does not exist");
    if (fail) fail(JexBase::CODE_NOT_OPEN, "the client object does not exist");
    return;
  }
  GetTimestampFromNetwork(JexSdk::instance->Host(), success, fail, caller);
}

CanShowResult JexApi::ShowCollectWithEvent(const std::string& currency, const std::string& eventName) {
  if (!IsOpen()) return CanShowResult::Fail(NOT_INIT_TEXT);
  if (!JexSdk::instance->jexPopManager) return CanShowResult::Fail("jexPopManager is null");
  return JexSdk::instance->jexPopManager->CanShow(currency, eventName);
}

// result.canShow is not looked at here, so the caller must pass a decision that was an offer.
bool JexApi::CollectCash(const CanShowResult& result, const LedgerCause& cause,
                         const JexLedger::Record& record) {
  return AddCashWithType(result.coinRuleType, result.currency, result.value, cause, record);
}

// The open status is not required, so a reward can be credited while the client is not open. The
// return value is Credit's, and Save runs whatever it says.
bool JexApi::AddCashWithType(CoinRuleType coinRuleType, const std::string& currency, float value,
                             const LedgerCause& cause, const JexLedger::Record& record) {
  if (!JexSdk::instance || !JexSdk::instance->achievementManager) {
    JexBase::Log("cannot add cash: the client object does not exist");
    return false;
  }
  const bool committed = JexLedger::Credit(currency, value, coinRuleType, cause, record);
  JexStore::Save();
  return committed;
}

float JexApi::GetCash(const std::string& currency) {
  if (!JexSdk::instance || !JexSdk::instance->achievementManager) return 0.0f;
  return JexAchievementManager::GetCash(currency);
}

// The counters need no client object, so they can be read and set before Init. They also reach the
// server, since BuildRequest copies the store's entries into each new review.
int JexApi::GetDayActive() { return JexStore::GetInt(JexAchievementManager::ACTIVE_DAY, 0); }
void JexApi::SetLevel(int level) { JexStore::SetInt(JexAchievementManager::CP_LEVEL, level); }
int JexApi::GetLevel() { return JexStore::GetInt(JexAchievementManager::CP_LEVEL, 0); }
void JexApi::SetTollgate(int n) { JexStore::SetInt(JexAchievementManager::CP_TOLLGATE, n); }
int JexApi::GetTollgate() { return JexStore::GetInt(JexAchievementManager::CP_TOLLGATE, 0); }
void JexApi::IncShowAdNumber() { JexStore::AddInt(JexAchievementManager::SHOW_AD_NUMBER, 1); }
int JexApi::GetShowAdNumber() { return JexStore::GetInt(JexAchievementManager::SHOW_AD_NUMBER, 0); }

std::optional<std::vector<std::string>> JexApi::GetAllCurrency() {
  if (!IsOpen() || !JexSdk::instance->jexConfig) return std::nullopt;
  return JexSdk::instance->jexConfig->GetAllCurrency();
}

std::optional<std::vector<JexItem>> JexApi::GetAllItems(const std::string& currency) {
  if (!IsOpen() || !JexSdk::instance->jexConfig) return std::nullopt;
  const auto* items = JexSdk::instance->jexConfig->GetAllItems(currency);
  if (!items) return std::nullopt;
  return *items;
}

// Valid indexes run from 0 to size - 1: with three items, 3 gives none. Negative ones are ruled
// out before the cast to an unsigned type.
std::optional<JexItem> JexApi::GetJexItemByIndex(const std::string& currency, int index) {
  auto items = GetAllItems(currency);
  if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return std::nullopt;
  return (*items)[static_cast<size_t>(index)];
}

// A client that is not open is answered within this call, while the callback manager's own
// refusals come on the next frame.
void JexApi::SendReviewByItem(const std::string& email, const std::string& account, const JexItem& item,
                              const ReviewSuccess& success, const ReviewFail& fail,
                              platform::Lifetime caller) {
  if (!IsOpen() || !JexSdk::instance->jexCallbackManager) {
    JexBase::Log("review refused: the client is not open");
    if (fail) fail(JexBase::CODE_NOT_OPEN, NOT_INIT_TEXT);
    return;
  }
  JexSdk::instance->jexCallbackManager->SendReviewByItem(email, account, item, success, fail, caller);
}

// Builds an item worth the whole balance, which passes the later check because that refuses only a
// balance below the item's value. With 12.5 in cash the item is worth 12.5, and that is what an
// accepted review debits.
void JexApi::SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                     const std::string& currency, const ReviewSuccess& success,
                                     const ReviewFail& fail, platform::Lifetime caller) {
  JexItem item;
  item.currency = currency;
  item.name = "AllAmount";
  item.value = GetCash(currency);
  SendReviewByItem(email, account, item, success, fail, caller);
}

// Reads the kept submission, so it stays true after an attempt whose outcome is unknown.
bool JexApi::IsReviewWaiting(const std::string& currency) {
  return JexWaitingReview::Body(currency).has_value();
}

}  // namespace JexNS
