/*
 * Runs the start-up chain. Awake claims the role for one component, and Start initialises the
 * adverts and asks for the analytics dependency check. A good answer opens the analytics gate,
 * sets up remote config and messaging and starts a fetch, whose values DisplayData finally copies
 * into the advert policy. Callbacks that use the component test its Life first, because it may be
 * destroyed while they are pending.
 */
#include "services/startup/velnora_sdk.h"

#include <chrono>
#include <map>
#include <memory>

#include "platform/core/log.h"
#include "platform/engine/node.h"
#include "platform/remote/messaging_service.h"
#include "platform/remote/remote_config_service.h"
#include "services/ads/c_ad.h"
#include "services/analytics/c_data.h"
#include "services/startup/ad_jex_bridge.h"
#include "util/date_time_util.h"
#include "util/log_utility.h"

namespace {

using platform::RemoteConfigValue;
using platform::TaskResult;
using platform::TaskState;

void Log(const std::string& text) { Velnora::LogUtility::instance.Log(text); }

std::string Tagged(const std::string& text) { return std::string(VelnoraSDK::TAG) + text; }

std::string FormatTime(std::chrono::system_clock::time_point t) {
  return Velnora::Util::DateTimeUtil::Format(std::chrono::time_point_cast<std::chrono::milliseconds>(t));
}

// A whole number within [lo, hi] from the remote value, else none (logged).
std::optional<int64_t> WholeInRange(const char* key, int64_t lo, int64_t hi) {
  const RemoteConfigValue value = platform::RemoteConfigService::Current().GetValue(key);
  const auto number = value.LongValue();
  // Both bounds are allowed: with 0..10, a value of 10 passes and 11 is refused. The empty case is
  // tested first, so a value that isn't a whole number is never dereferenced.
  if (number && *number >= lo && *number <= hi) return number;
  Log(Tagged("DisplayData ") + key + " = " + value.Describe() + " is not a whole number in " +
      std::to_string(lo) + ".." + std::to_string(hi) + "; the advert policy keeps its value");
  return std::nullopt;
}

std::optional<double> FractionInRange(const char* key) {
  const RemoteConfigValue value = platform::RemoteConfigService::Current().GetValue(key);
  const auto number = value.DoubleValue();
  // 0.9 passes while 90, meant as a percentage, is refused. NaN is refused too, since it fails
  // both comparisons.
  if (number && *number >= 0.0 && *number <= 1.0) return number;
  Log(Tagged("DisplayData ") + key + " = " + value.Describe() +
      " is not a probability in 0..1; the advert policy keeps its value");
  return std::nullopt;
}

}  // namespace

void VelnoraSDK::Awake() {
  // A component that finds the role taken leaves before it sets _hasRole, and Start then skips it.
  // This keeps adverts and listeners from being set up twice.
  if (IsVelnoraSDK) return;
  IsVelnoraSDK = true;
  _hasRole = true;
  // The component must outlive the first scene, because its callbacks are dropped once it is
  // destroyed.
  platform::Node::DontDestroyOnLoad(node());
  // The redeem client's debug flag and event log are the advert bridge's.
  JexNS::JexBridge::Install(std::make_unique<Velnora::AdJexBridge>());
}

void VelnoraSDK::Start() {
  if (!_hasRole) {
    Log(Tagged("Start skipped: another start-up component has the role"));
    return;
  }
  Log(Tagged(" Start"));
  // The adverts start before the dependency check and don't depend on its result. Events they
  // report before isOK is set are dropped.
  Velnora::Ad::CAd::instance().Init();
  platform::AnalyticsService::Current().CheckAndFixDependencies(
      [this, life = Life()](platform::AnalyticsDependencyStatus status) {
        if (life.Alive()) OnDependencies(status);
      });
}

void VelnoraSDK::OnDependencies(platform::AnalyticsDependencyStatus status) {
  dependencyStatus = status;
  // Any other status ends the chain here: isOK isn't set, no remote values are fetched, and the
  // advert policy keeps the values it has.
  if (status != platform::AnalyticsDependencyStatus::Available) {
    platform::Log::Error(Tagged("Could not resolve all analytics dependencies: ") +
                         platform::ToString(status));
    return;
  }
  // Set before the services are prepared, so reports made from here on already pass.
  Velnora::Analytics::CData::isOK = true;
  InitializeServices();
  FetchDataAsync();
}

void VelnoraSDK::OnDestroy() {
  auto& messaging = platform::MessagingService::Current();
  // The listeners are removed by the ids kept at registration, then the ids are zeroed so they no
  // longer name one. Pending callbacks need no cancelling here, as they test Life themselves.
  messaging.RemoveMessageReceived(_messageListener);
  messaging.RemoveTokenReceived(_tokenListener);
  _messageListener = 0;
  _tokenListener = 0;
}

void VelnoraSDK::InitializeServices() {
  auto& analytics = platform::AnalyticsService::Current();
  analytics.SetAnalyticsCollectionEnabled(true);
  Log(Tagged("Set user properties."));
  analytics.SetSessionTimeoutDuration(std::chrono::minutes(30));

  // Defaults for the four keys DisplayData reads. They aren't the policy's own starting values:
  // both intervals are 5 here but 10 in CAdBase, and the 10 stays in force until DisplayData runs.
  const std::map<std::string, RemoteConfigValue> defaults = {
      {KEY_BETWEEN_REW, RemoteConfigValue(int64_t{5})},
      {KEY_BETWEEN, RemoteConfigValue(int64_t{5})},
      {KEY_LEVEL, RemoteConfigValue(int64_t{2})},
      {KEY_RANDOM, RemoteConfigValue(0.9)},
  };
  // This only starts the work; isServicesInitialized turns true when the answer arrives, which may
  // be after this method has returned.
  platform::RemoteConfigService::Current().SetDefaultsAsync(
      defaults, [this, life = Life()](const TaskResult&) {
        if (!life.Alive()) return;
        Log(Tagged("RemoteConfig configured and ready!"));
        isServicesInitialized = true;
      });

  auto& messaging = platform::MessagingService::Current();
  // The token parameter is left unnamed and stays out of the log. The action touches no member, so
  // it needs no Life test.
  messaging.GetTokenAsync([](const TaskResult& task, const std::string&) {
    Log(Tagged("GetTokenAsync finished"));
    LogTaskCompletion(task, "GetTokenAsync");
  });
  // Both ids are kept because OnDestroy needs them to remove the listeners.
  _messageListener = messaging.AddMessageReceived(&VelnoraSDK::OnMessageReceived);
  _tokenListener = messaging.AddTokenReceived(&VelnoraSDK::OnTokenReceived);
  Log(Tagged("Messaging initialized"));
  messaging.RequestPermissionAsync(
      [](const TaskResult& task) { LogTaskCompletion(task, "RequestPermissionAsync"); });
}

// Returns true only for a completed task; cancelled and failed ones are logged and give false.
bool VelnoraSDK::LogTaskCompletion(const TaskResult& task, const std::string& operation) {
  switch (task.state) {
    case TaskState::Canceled: Log(Tagged(" LogTaskCompletion " + operation + " canceled.")); return false;
    case TaskState::Faulted:
      Log(Tagged(" LogTaskCompletion " + operation + " encounted an error."));
      // One log line for each error. A messaging code "X" with the text "no route" gives "Error.X:
      // no route"; without a code the text stands alone.
      for (const platform::TaskError* error : task.FlattenedErrors()) {
        const std::string prefix = error->messagingErrorCode ? "Error." + *error->messagingErrorCode + ": "
                                                             : "";
        Log(Tagged(prefix + error->text));
      }
      return false;
    case TaskState::Completed: Log(Tagged(" LogTaskCompletion " + operation + " completed")); return true;
  }
  // Reached only if the state is none of the three named values.
  return false;
}

void VelnoraSDK::FetchDataAsync() {
  Log(Tagged("Fetching data..."));
  platform::RemoteConfigService::Current().FetchAsync(std::chrono::seconds(0),
                                                      [this, life = Life()](const TaskResult& task) {
                                                        if (life.Alive()) FetchComplete(task);
                                                      });
}

void VelnoraSDK::FetchComplete(const TaskResult& fetchTask) {
  // The task's state is only logged. What happens next depends on the service's own fetch status
  // below, so a cancelled or failed task goes on to that switch as well.
  switch (fetchTask.state) {
    case TaskState::Canceled: Log(Tagged("Fetch canceled.")); break;
    case TaskState::Faulted: Log(Tagged("Fetch encountered an error.")); break;
    case TaskState::Completed: Log(Tagged("Fetch completed successfully!")); break;
  }
  auto& remote = platform::RemoteConfigService::Current();
  const platform::ConfigInfo info = remote.Info();
  switch (info.lastFetchStatus) {
    case platform::LastFetchStatus::Success:
      // The values are read in this callback because fetched values take effect only once
      // activated. The fetch time is copied into it, since `info` is gone by the time it runs.
      remote.ActivateAsync([this, life = Life(), fetchTime = info.fetchTime](const TaskResult&) {
        if (!life.Alive()) return;
        Log(Tagged("Remote data loaded and ready (last fetch time " + FormatTime(fetchTime) + ")."));
        DisplayData();
      });
      break;
    // Failure and Pending don't lead to DisplayData, so the advert policy keeps its current
    // values.
    case platform::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
        Log(Tagged("Fetch throttled until " + FormatTime(info.throttledEndTime)));
      else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
        Log(Tagged("Fetch failed for unknown reason"));
      break;
    case platform::LastFetchStatus::Pending: Log(Tagged("Latest Fetch call still pending.")); break;
  }
}

void VelnoraSDK::DisplayData() {
  // The policy is looked up now, not kept from Start, and may be absent.
  auto* policy = Velnora::Ad::CAd::instance().ad.get();
  if (!policy) {
    Log(Tagged("DisplayData without an advert policy; nothing to set"));
    return;
  }
  // Each key is judged alone: a refused one keeps its old value while the others are still taken.
  // The range is tested on the 64-bit number before the cast, because a cast first would turn
  // 4294967298 into 2 and hide its size.
  if (auto v = WholeInRange(KEY_LEVEL, 0, MAX_AD_LEVEL)) policy->AD_Level = static_cast<int32_t>(*v);
  if (auto v = WholeInRange(KEY_BETWEEN_REW, 0, MAX_INTERVAL_SECONDS))
    policy->AD_Between_Rew = static_cast<int32_t>(*v);
  if (auto v = WholeInRange(KEY_BETWEEN, 0, MAX_INTERVAL_SECONDS))
    policy->AD_Between = static_cast<int32_t>(*v);
  if (auto v = FractionInRange(KEY_RANDOM)) policy->AD_Random = *v;
  // Logs the values now in force, including those that were kept because the remote one was
  // refused.
  Log(Tagged("DisplayData AD_Level " + std::to_string(policy->AD_Level) + " AD_Between_Rew " +
             std::to_string(policy->AD_Between_Rew) + " AD_Between " + std::to_string(policy->AD_Between) +
             " AD_Random " + std::to_string(policy->AD_Random)));
}

void VelnoraSDK::OnMessageReceived(const platform::RemoteMessage& message) {
  // Message contents may be personal: only their shape is logged, never a value.
  Log(Tagged(" OnMessageReceived Received a new message from: " + message.from));
  Log(Tagged(" OnMessageReceived Received a new message"));
  if (message.notification) {
    Log(Tagged(" OnMessageReceived has a notification"));
    // A channel id is taken as the sign that the notification carries Android parameters.
    if (message.notification->androidChannelId)
      Log(Tagged(" OnMessageReceived with android notification parameters"));
  }
  if (!message.from.empty()) Log(Tagged(" OnMessageReceived from: " + message.from));
  if (!message.link.empty()) Log(Tagged(" OnMessageReceived has a link"));
  if (!message.data.empty()) {
    Log(Tagged(" OnMessageReceived data:"));
    // Only the keys of the data entries are written, not their values.
    for (const auto& entry : message.data) Log(Tagged(" OnMessageReceived  " + entry.first));
  }
}

// The unnamed parameter keeps the token out of the log; only its arrival is noted.
void VelnoraSDK::OnTokenReceived(const std::string&) {
  Log(Tagged(" OnTokenReceived Received Registration Token: "));
}
