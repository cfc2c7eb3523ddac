/*
 * Passes each advert request to the one installed function, or ends it at once through `noAd` when
 * there is none.
 */
#include "cashout/cash_out_ads.h"

#include "util/log_utility.h"

namespace Velnora {
namespace {
CashOutAds::Show& Installed() {
  // Created on the first call, so Install works however early it runs; a later Install replaces
  // the earlier function.
  static CashOutAds::Show show;
  return show;
}
}  // namespace

void CashOutAds::Install(Show show) { Installed() = std::move(show); }

void CashOutAds::ShowRewardAd(const std::string& scenes, const std::string& position, Done success, Done skip,
                              Done noAd) {
  if (const Show& show = Installed()) {
    show(scenes, position, std::move(success), std::move(skip), std::move(noAd));
    return;
  }
  LogUtility::instance.Log("<Velnora>  CashOutAds no advert facade for " + scenes + " " + position);
  if (noAd) noAd();
}

}  // namespace Velnora
