/*
 * Shows two balances and slides three buttons into place. InitCash reads the balances anew at
 * start, on each enabling and whenever a refresh or language message arrives. A click plays the
 * sound and sends a message instead of opening a screen itself, which leaves CashOutManger to
 * decide whether the screen may open.
 */
#include "cashout/cash_out_view.h"

#include "cashout/cash_out_info.h"
#include "cashout/cash_out_instance.h"
#include "cashout/cash_out_sounds.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "redeem/jex_api.h"
#include "util/localization/language_mgr.h"
#include "util/log_utility.h"

namespace Velnora {
namespace {

constexpr const char* kLanguageChanged = "AmendInitLanguageTool";

// A missing node is skipped, and a node without a Button still moves but takes no click. The
// listener keeps the bare `message` pointer, so the text must stay valid for as long as the button
// can be clicked.
void Bind(const platform::NodeRef& button, const char* message, platform::Vec3 to, platform::Lifetime owner) {
  platform::Node* node = button.Get();
  if (!node) return;
  platform::Tweens::LocalMove(node, to, 0.5f)->SetEase(platform::Ease::OutBack);
  if (auto* clickable = node->GetComponent<platform::Button>())
    clickable->AddListener(
        [message] {
          CashOutSounds::Click();
          ToolUtil::MessageCenter::DispatchMessage(message);
        },
        owner);
}

std::string BalanceText(float balance) {
  // The sign is looked up in the language table on each call, which is why a language change also
  // has to run InitCash.
  return "<size=40>" + ToolUtil::LanguageMgr::Instance()->GetValueToKey("$") + "</size>" +
         CashOutInstance::Instance().ShowCashText(balance, 2);
}

}  // namespace

void CashOutView::Awake() {
  ToolUtil::MessageCenter::AddMsgListener(
      CashOutInfo::RefreshCash, ToolUtil::DelMessageDelivery::Of(this, &CashOutView::OnRefreshCash));
  ToolUtil::MessageCenter::AddMsgListener(
      kLanguageChanged, ToolUtil::DelMessageDelivery::Of(this, &CashOutView::OnRefreshCash));
  _registered = true;
}

void CashOutView::Start() {
  const auto& engine = platform::Engine::Instance();
  LogUtility::instance.Log(std::string(TAG) + "Start " + std::to_string(engine.ScreenWidth()) + "x" +
                           std::to_string(engine.ScreenHeight()));
  Bind(_paypalBtn, CashOutInfo::OpenPaypalView, paypalVec3, Life());
  Bind(_amazonBtn, CashOutInfo::OpenAmazonView, amazonVec3, Life());
  Bind(_signBtn, CashOutInfo::OpenSignView, signVec3, Life());
  InitCash();
}

// Balances may have changed while the screen was hidden.
void CashOutView::OnEnable() { InitCash(); }

void CashOutView::OnDestroy() {
  // Without Awake there are no listeners to take off.
  if (!_registered) return;
  ToolUtil::MessageCenter::RemoveMsgListener(
      CashOutInfo::RefreshCash, ToolUtil::DelMessageDelivery::Of(this, &CashOutView::OnRefreshCash));
  ToolUtil::MessageCenter::RemoveMsgListener(
      kLanguageChanged, ToolUtil::DelMessageDelivery::Of(this, &CashOutView::OnRefreshCash));
}

void CashOutView::OnRefreshCash(const ToolUtil::MessageEntity*) { InitCash(); }

void CashOutView::InitCash() {
  _usd = JexNS::JexApi::GetCash("PayPal");
  _amazon = JexNS::JexApi::GetCash("Amazon");
  // The amounts above are stored even when a text is absent.
  if (auto* text = _usdText.Get()) text->text = BalanceText(_usd);
  if (auto* text = _amazonText.Get()) text->text = BalanceText(_amazon);
}

}  // namespace Velnora
