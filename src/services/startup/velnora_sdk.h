#pragma once
// The start-up component of the first scene: starts the advert facade, checks the analytics service,
// opens the analytics gate, registers the remote-configuration defaults, fetches and activates the
// remote values (and hands them to the advert policy), and listens for push messages.
// Only the first instance claims the role; any later one does nothing.
#include <string>

#include "platform/analytics/analytics_service.h"
#include "platform/engine/behaviour.h"

namespace platform {
struct TaskResult;
struct RemoteMessage;
}  // namespace platform

class VelnoraSDK : public platform::Behaviour {
 public:
  static constexpr const char* TAG = "VelnoraSDK ";
  static constexpr const char* KEY_BETWEEN_REW =
      "Velnora_timeout_after_reward_video_before_next_interstitial";
  static constexpr const char* KEY_BETWEEN = "Velnora_timeout_between_ads";
  static constexpr const char* KEY_LEVEL = "Velnora_level_number";
  static constexpr const char* KEY_RANDOM = "Velnora_ads_Random";
  // The accepted ranges of the remote values; anything else keeps the policy's own value.
  static constexpr int64_t MAX_INTERVAL_SECONDS = 86400;
  static constexpr int64_t MAX_AD_LEVEL = 1000;

  // An instance has claimed the start-up role.
  static inline bool IsVelnoraSDK = false;

  platform::AnalyticsDependencyStatus dependencyStatus =
      platform::AnalyticsDependencyStatus::UnavailableOther;
  bool isServicesInitialized = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitializeServices();
  void FetchDataAsync();
  // Copies the activated remote values into the advert policy.
  void DisplayData();
  static bool LogTaskCompletion(const platform::TaskResult& task, const std::string& operation);

  bool HasRole() const { return _hasRole; }

 private:
  void OnDependencies(platform::AnalyticsDependencyStatus status);
  void FetchComplete(const platform::TaskResult& fetchTask);
  static void OnMessageReceived(const platform::RemoteMessage& message);
  static void OnTokenReceived(const std::string& token);

  bool _hasRole = false;
  int _messageListener = 0;
  int _tokenListener = 0;
};
