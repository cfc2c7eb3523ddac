#pragma once
// The toasts the reward screens share; the texts are their language-table keys.
#include <string>

namespace Velnora {

class RewardTips {
 public:
  static constexpr const char* kSkipped = "Skip ads, lose rewards.";
  static constexpr const char* kNoAdvert = "Ad is not ready yet, please try again later.";
  static constexpr const char* kNotYet = "Have not reach the goal yet.";

  // A toast with the localized text of `key`.
  static void Toast(const std::string& key);
};

}  // namespace Velnora
