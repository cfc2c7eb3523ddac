#include "rewards/reasure_chest.h"

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "redeem/jex_api.h"
#include "rewards/reasure_chest_mrg.h"
#include "rewards/reward_ads.h"
#include "rewards/reward_tips.h"
#include "util/log_utility.h"
#include "util/message_center.h"
#include "util/velnora_ca_tool.h"

namespace Velnora {
namespace {

void Log(const std::string& text) { LogUtility::instance.Log(std::string(ReasureChest::TAG) + " " + text); }

constexpr int kDecimals = 2;

}  // namespace

// Any type other than Amazon becomes "PayPal", whatever text the scene gave.
void ReasureChest::Awake() { _currencyType = _type == CurrencyType::Amazon ? "Amazon" : "PayPal"; }

void ReasureChest::Start() {
  _reasureChestBtn = node()->GetComponent<platform::Button>();
  if (platform::Button* button = _reasureChestBtn.Get()) {
    // Locked until ReasureChestMrg has turned and gathered the chests.
    button->interactable = false;
    button->AddListener([this] { OnClickChest(); }, Life());
  }
}

void ReasureChest::OnEnable() { GetRedeem(); }

void ReasureChest::GetRedeem() {
  _canShowResult = JexNS::JexApi::ShowCollectWithEvent(_currencyType, _currencyState);
  Log(_currencyState + " " + _canShowResult.ToString());
  if (!_canShowResult.canShow) {
    node()->SetActive(false);
    return;
  }
  if (platform::Text* text = _moneyText.Get())
    text->text = CashOutInstance::Instance().ShowCashText(_canShowResult.value, kDecimals);
  SetFaceDown(false);
  node()->localScale = {0, 0, 1};
}

void ReasureChest::SetFaceDown(bool down) {
  if (platform::Node* lid = _reasureChestImg.Get()) lid->SetActive(down);
  if (auto* image = node()->GetComponent<platform::Image>()) image->SetEnabled(!down);
  if (platform::Text* text = _moneyText.Get()) text->node()->SetActive(!down);
}

void ReasureChest::SetTappable(bool tappable) {
  if (platform::Button* button = _reasureChestBtn.Get()) button->interactable = tappable;
}

void ReasureChest::OnClickChest() {
  CashOutSounds::Click();
  // One decision, one advert: no second tap until this advert has ended.
  SetTappable(false);
  // The chest may be gone by the time the advert ends, so the callbacks look it up again through a
  // weak reference.
  auto self = platform::WeakRef<ReasureChest>(this);
  RewardAds::ShowRewardAd(
      _currencyType, _currencyState,
      [self] {
        if (ReasureChest* chest = self.Get()) chest->Reveal();
      },
      [self] { Missed(self, RewardTips::kSkipped); }, [self] { Missed(self, RewardTips::kNoAdvert); },
      Life());
}

void ReasureChest::Missed(const platform::WeakRef<ReasureChest>& self, const char* toast) {
  // Nothing credited: the chest stays face down and can be tapped again.
  if (ReasureChest* chest = self.Get()) chest->SetTappable(true);
  RewardTips::Toast(toast);
}

void ReasureChest::Reveal() {
  const int slot = _currencyType == "PayPal" ? 0 : _currencyType == "Amazon" ? 1 : -1;
  if (slot >= 0) {
    // The advert was watched: the chest pays the amount its face shows now; the coins only show it.
    // The chest button's wait starts in the same commit (closing the game starts it again), so an
    // app ended before the game is closed does not open a new one at once.
    JexNS::CanShowResult paid = _canShowResult;
    paid.value = CashOutInstance::Instance().ShownCash(paid.value, kDecimals);
    JexNS::JexApi::CollectCash(paid, {_currencyState, "chest", "", ""}, [] {
      ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::ReasureChestSetStartTime);
    });
    platform::Node* parent = node()->Parent() && node()->Parent()->Parent() ? node()->Parent()->Parent()
                                                                            : node();
    ToolUtil::CATool::CreatorGoldEffect(
        parent, Coin[static_cast<size_t>(slot)],
        [] { ToolUtil::MessageCenter::DispatchMessage(CashOutInfo::RefreshCash); },
        MovePos[static_cast<size_t>(slot)].Get());
    SetFaceDown(false);
  }
}

}  // namespace Velnora
