/*
 * Puts the reward screens into a known state for the tests built on it and replaces the receipt
 * screen with a bare node. SetUp fixes the random seed, and each test then calls Start, which
 * brings up the server and the module before it builds the screens and picks out the panels. After
 * that an opened receipt is simply an active node, which TakeReceipt reads, hides and reports back
 * as finished.
 */
#include "rewards/bonus_world_fixture.h"

#include "app/screens/bonus_screens_layout.h"
#include "cashout/cash_out_info.h"
#include "cashout/cash_out_manger.h"
#include "platform/core/random.h"
#include "platform/engine/node.h"
#include "redeem/jex_api.h"
#include "rewards/iphone12_panel.h"
#include "rewards/reasure_chest_btn.h"
#include "rewards/reasure_chest_mrg.h"
#include "rewards/sign_view.h"
#include "util/message_center.h"

void BonusWorldTest::SetUp() {
  CashOutWorldTest::SetUp();
  platform::Random::Seed(12);
}

void BonusWorldTest::Start() {
  StartServer();
  StartModule();
  BonusScreens::Build(screens);
  platform::Node* root = screens.root;
  phone = root->GetComponentInChildren<Velnora::Iphone12Panel>(true);
  chests = root->GetComponentInChildren<Velnora::ReasureChestMrg>(true);
  chestButton = root->GetComponentInChildren<Velnora::ReasureChestBtn>(true);
  ASSERT_TRUE(phone && chests && chestButton);
  if (auto* sign = root->GetComponentInChildren<Velnora::SignView>(true)) sign->node()->SetActive(false);
  receipt = platform::Node::Create("Receipt", root);
  receipt->SetActive(false);
  // With the manager pointed at this node, its active flag records that a receipt was asked for.
  screens.manager->_RecvieView = receipt;
}

std::string BonusWorldTest::TakeReceipt() {
  if (!receipt->ActiveSelf()) return "";
  receipt->SetActive(false);
  std::string asked = Velnora::CashOutManger::CurrencyType + " " + Velnora::CashOutManger::CurrencyState;
  // The text is composed first, so a handler that changes these static fields cannot alter what is
  // returned.
  Velnora::ToolUtil::MessageCenter::DispatchMessage(Velnora::CashOutInfo::RecvieViewFinish,
                                                    Velnora::ToolUtil::MessageEntity(std::nullopt, false));
  return asked;
}

float BonusWorldTest::Cash(const std::string& currency) { return JexNS::JexApi::GetCash(currency); }
