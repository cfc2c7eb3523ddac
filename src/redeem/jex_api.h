#pragma once
// The redeem client as the rest of the game sees it: start it, ask for and credit reward decisions,
// read balances and counters, list redemption items, submit redemptions, read the server clock.
// Every failed request is answered through its failure callback.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/lifetime.h"
#include "redeem/can_show_result.h"
#include "redeem/jex_callback_manager.h"
#include "redeem/jex_item.h"
#include "redeem/jex_ledger.h"
#include "redeem/jex_sdk.h"
#include "redeem/jex_status.h"

namespace JexNS {

class JexHost;

using TimestampSuccess = std::function<void(int seconds)>;
using TimestampFail = std::function<void(int64_t code, const std::string& message)>;

class JexApi {
 public:
  static void Init(const InitInfo& initInfo, OpenJexSuccess success, OpenJexFail fail);
  static JexStatus GetJexStatus();

  // The server clock in seconds. Each request keeps its own callbacks; `caller` drops the answer
  // once it has expired.
  static void GetTimestampFromNetwork(JexHost& host, const TimestampSuccess& success,
                                      const TimestampFail& fail, platform::Lifetime caller = {});
  // The same through the client object's host (fails with CODE_NOT_OPEN without a client object).
  static void GetTimestampFromNetwork(const TimestampSuccess& success, const TimestampFail& fail,
                                      platform::Lifetime caller = {});
  // The seconds of a clock answer: an object whose "timestamp" is an integer of milliseconds that
  // gives a positive 32-bit number of seconds; none for any other answer.
  static std::optional<int> ReadClockAnswer(std::string_view answer);

  static CanShowResult ShowCollectWithEvent(const std::string& currency, const std::string& eventName);
  // Credits a decision with its ledger entry and the caller's `record` of what it was for, in one
  // store transaction (JexLedger::Credit). False when nothing was credited (no client object) or the store
  // could not commit it now.
  static bool CollectCash(const CanShowResult& result, const LedgerCause& cause = {},
                          const JexLedger::Record& record = nullptr);
  static bool AddCashWithType(CoinRuleType coinRuleType, const std::string& currency, float value,
                              const LedgerCause& cause = {}, const JexLedger::Record& record = nullptr);
  static float GetCash(const std::string& currency);
  static int GetDayActive();
  static void SetLevel(int level);
  static int GetLevel();
  static void SetTollgate(int n);
  static int GetTollgate();
  static void IncShowAdNumber();
  static int GetShowAdNumber();

  // None while the client is not open (or the currency is not configured).
  static std::optional<std::vector<std::string>> GetAllCurrency();
  static std::optional<std::vector<JexItem>> GetAllItems(const std::string& currency);
  static std::optional<JexItem> GetJexItemByIndex(const std::string& currency, int index);

  // Not open: fail(CODE_NOT_OPEN, "jexsdk is not init") at once.
  static void SendReviewByItem(const std::string& email, const std::string& account, const JexItem& item,
                               const ReviewSuccess& success, const ReviewFail& fail,
                               platform::Lifetime caller = {});
  static void SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                      const std::string& currency, const ReviewSuccess& success,
                                      const ReviewFail& fail, platform::Lifetime caller = {});
  // True while a review of `currency` waits for its answer (kept across restarts): the next
  // submission of that currency sends it again unchanged, and one of another item is refused.
  static bool IsReviewWaiting(const std::string& currency);

 private:
  static bool IsOpen();
};

}  // namespace JexNS
