/*
 * Shows the game's bottom banner while enabled and hides it afterwards, doing neither until
 * CAd::Init has set `isOK`, since `ad` is null before that.
 */
#include "services/ads/banner_view.h"

#include "services/ads/c_ad.h"
#include "services/analytics/c_data.h"
#include "services/analytics/c_data_even_name.h"

namespace Velnora::Ad {

void BannerView::OnEnable() {
  Analytics::CData::LogEvent(Analytics::CDataEvenName::C_Play);
  auto& facade = CAd::instance();
  if (facade.isOK) facade.ad->ShowBannerAd("Game", "Bottom");
}

void BannerView::OnDisable() {
  auto& facade = CAd::instance();
  if (facade.isOK) facade.ad->HideBannerAd("Game", "Bottom");
}

}  // namespace Velnora::Ad
