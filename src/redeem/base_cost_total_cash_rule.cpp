/*
 * Turns a currency's tier texts into numbers once, at construction, then answers which amount
 * range the next reward is drawn from. GetNextValueLimit asks the subclass for its judge value,
 * has PickParam find the tier and returns that tier's range tagged with the subclass's type.
 * Without a usable tier there is no range to return.
 */
#include "redeem/base_cost_total_cash_rule.h"

#include <limits>

#include "redeem/jex_base.h"

namespace JexNS {
namespace {

const char* TypeName(CashRuleManagerType type) {
  switch (type) {
    case CashRuleManagerType::CostTotalCashRule: return "CostTotalCashRule";
    case CashRuleManagerType::RandCostTotalCashRule: return "RandCostTotalCashRule";
    case CashRuleManagerType::Unknow: break;
  }
  return "Unknow";
}

}  // namespace

// Tiers keep the order of the entries and are not sorted, so the entries must come by rising
// minAmount for PickParam to work.
BaseCostTotalCashRule::BaseCostTotalCashRule(std::string currency, const CashRule& cashRule)
    : currency(std::move(currency)) {
  for (const std::string& entry : cashRule.rules) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Stops at three fields: "1,2,3,4" gives 1, 2 and 3, and the rest is ignored.
    while (parts.size() < 3) {
      size_t comma = entry.find(',', start);
      parts.push_back(std::string_view(entry).substr(
          start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (parts.size() < 3) {
      JexBase::Log("parse the cash rule with exception:fewer than three numbers " + entry);
      // Only this entry is dropped; the others still load.
      continue;
    }
    auto minAmount = JexBase::ParseFiniteFloat(parts[0]);
    auto randMin = JexBase::ParseFiniteFloat(parts[1]);
    auto randMax = JexBase::ParseFiniteFloat(parts[2]);
    if (!minAmount || !randMin || !randMax) {
      JexBase::Log("parse the cash rule with exception:not a finite number " + entry);
      continue;
    }
    param.push_back({*minAmount, *randMin, *randMax});
  }
}

std::string BaseCostTotalCashRule::ToString() const {
  std::string text = std::string(TypeName(GetCashRuleManagerType())) + " " + currency;
  for (const CostTotalParam& p : param)
    text += " " + JexBase::FloatToStirng(p.minAmount) + "[" + JexBase::FloatToStirng(p.randMin) + "," +
            JexBase::FloatToStirng(p.randMax) + "]";
  return text;
}

const CostTotalParam* BaseCostTotalCashRule::PickParam(float nowValue) const {
  // With tiers starting at 0, 10 and 50, a value of 10 fails 10 > 10, passes 50 > 10 and gets the
  // second tier. A value below the first minAmount still gets the first tier.
  for (size_t k = 0; k < param.size(); ++k) {
    float next = k + 1 < param.size() ? param[k + 1].minAmount : std::numeric_limits<float>::max();
    if (next > nowValue) return &param[k];
  }
  // Only a judge value at the very top of the float range (or NaN) gets here.
  return param.empty() ? nullptr : &param.back();
}

std::optional<ValueLimit> BaseCostTotalCashRule::GetNextValueLimit() const {
  const CostTotalParam* p = PickParam(GetJudgeValue());
  if (!p) return std::nullopt;
  JexBase::Log(std::string("pick ") + TypeName(GetCashRuleManagerType()) +
               " params amount:" + JexBase::FloatToStirng(p->minAmount) + "[" +
               JexBase::FloatToStirng(p->randMin) + "," + JexBase::FloatToStirng(p->randMax) + "]");
  return ValueLimit{GetCashRuleManagerType(), p->randMin, p->randMax};
}

}  // namespace JexNS
