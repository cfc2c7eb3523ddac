#pragma once
// How the module asks for a rewarded advert. The advert facade sits above this module, so the app
// hands its request here at start-up; until then every request ends as "no advert".
#include <functional>
#include <string>

namespace Velnora {

class CashOutAds {
 public:
  using Done = std::function<void()>;
  using Show = std::function<void(const std::string& scenes, const std::string& position, Done success,
                                  Done skip, Done noAd)>;
  static void Install(Show show);
  // Exactly one of the three actions runs (through the facade's own rules).
  static void ShowRewardAd(const std::string& scenes, const std::string& position, Done success, Done skip,
                           Done noAd);
};

}  // namespace Velnora
