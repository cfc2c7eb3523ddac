/*
 * Sells one unit of the prop named by UIView's currBuyStr, either for CoinCost coins or for a
 * rewarded advert watched to the end. Both paths finish in GiveProp, which credits the prop,
 * refreshes the coin label and closes the popup. Two flags guard the buttons: _adInProgress from
 * the advert request until its callback, and _done from the purchase until the screen is enabled
 * again. currBuyStr must be set before the popup opens, because OnEnable draws from it.
 */
#include "game/ui/buy_view.h"

#include "game/data/local_data_model.h"
#include "game/data/player_data_info.h"
#include "game/data/texture_config.h"
#include "game/flow/game_events.h"
#include "game/support/game_ads.h"
#include "game/ui/ui_view.h"
#include "platform/core/log.h"
#include "platform/engine/image.h"
#include "platform/engine/text.h"
#include "util/audio/music_util.h"
#include "util/localization/language_mgr.h"
#include "util/tips/game_message_util.h"

namespace {
// A toast in the player's language.
void Toast(const std::string& key) {
  GameMessageUtil::NormalMessage(Velnora::ToolUtil::LanguageMgr::Instance()->GetValueToKey(key));
}
}  // namespace

void BuyView::OnEnable() {
  // Only _done is reset. If the screen is closed and reopened while an advert is pending,
  // _adInProgress keeps both buttons blocked until the callback arrives.
  _done = false;
  UpdateBuyView();
}

bool BuyView::KnownProp() {
  if (!UIView::instance) return false;
  const std::string& prop = UIView::instance->currBuyStr;
  return prop == "hammer" || prop == "Dec1" || prop == "Add2";
}

void BuyView::UpdateBuyView() {
  const std::string prop = UIView::instance ? UIView::instance->currBuyStr : "";
  const platform::Sprite* picture = prop == "hammer" ? TextureConfig::instance.HammerSprite
                                    : prop == "Add2" ? TextureConfig::instance.Add2Sprite
                                    : prop == "Dec1" ? TextureConfig::instance.Dec1Sprite
                                                     : nullptr;
  if (BuySprite) {
    if (KnownProp()) BuySprite->sprite = picture;
    BuySprite->SetNativeSize();
  }
  if (KnownProp() && Count) Count->text = "1";
  if (BuyCostNum) BuyCostNum->text = std::to_string(CoinCost);
}

void BuyView::GiveProp() {
  if (KnownProp()) UIView::instance->AddProp(1);
  if (UIView::instance) UIView::instance->UpdateCoin();
  CloseBuyView();
}

void BuyView::OnClickBuyBtn() {
  if (_adInProgress || _done) return;
  if (!KnownProp()) {
    platform::Log::Warn("BuyView: nothing to buy for '" +
                        (UIView::instance ? UIView::instance->currBuyStr : "") + "'");
    return;
  }
  if (PlayerDataInfo::Coin < CoinCost) {
    Toast("Not enough gold!");
    return;
  }
  // Set before GiveProp, so a second press while the screen closes is refused. Exactly 30 coins
  // are enough and leave 0.
  _done = true;
  PlayerDataInfo::Coin -= CoinCost;
  LocalDataModel::SetLocalDataByKey(LocalDataKey::Coin, PlayerDataInfo::Coin);
  GiveProp();
}

void BuyView::OnClickAdBtn() {
  if (_adInProgress || _done) return;
  _adInProgress = true;
  platform::Lifetime life = Life();
  GameAds::ShowRewardAd(
      "Game", "Prop",
      [this, life] {
        // The callback may come after this view is destroyed, so the captured lifetime is tested
        // before any member is touched.
        if (life.Expired()) return;
        _adInProgress = false;
        if (_done) return;
        _done = true;
        GiveProp();
      },
      [this, life] {
        if (life.Expired()) return;
        _adInProgress = false;
        Toast("Skip ads, lose rewards.");
      },
      [this, life] {
        if (life.Expired()) return;
        _adInProgress = false;
        Toast("Ad is not ready yet, please try again later.");
      });
}

void BuyView::OnClickClose() {
  ToolUtil::MusicUtil::Instance().PlayEffectMusic("ui_btn_click");
  CloseBuyView();
}

void BuyView::CloseBuyView() {
  // A popup that is already closed stops here, so one closing raises GameStart once.
  if (!UIView::instance || !UIView::instance->SetPopup(node(), false)) return;
  RaiseEvent(ToolUtil::EventEnum::GameStart);
}
