#pragma once
// The reward screens in the cash-out module as the game builds them, on the headless backend with the
// scripted advert bridge, against the reference redeem server serving a document whose pop rules the
// test chooses (fixed amounts, so every credit is known).
#include <map>
#include <string>
#include <utility>

#include "app/screens/reward_layout.h"
#include "cashout/cash_out_world_fixture.h"

class RewardWorldTest : public CashOutWorldTest {
 protected:
  using Rule = std::pair<std::string, std::string>;  // (currency, event)
  // Pick condition, chance in percent and fixed amount of each event's pop rule.
  struct PopRule {
    std::string pick;
    int rate = 100;
    float amount = 0;
  };

  void SetUp() override;
  // Serves the sample document with `rules` as the pop rules and starts the module and the screens.
  void Start();

  // Messages the screens sent.
  int Finishes(bool credited) const { return credited ? _finishedTrue : _finishedFalse; }
  int Refreshes() const { return _refreshes; }
  float Cash(const std::string& currency) const;

  std::map<Rule, PopRule> rules;
  RewardScreens rewards;

 private:
  int _finishedTrue = 0;
  int _finishedFalse = 0;
  int _refreshes = 0;
};
