#pragma once
// One amount tier: from judge value `minAmount` upwards, rewards lie in [randMin, randMax].
namespace JexNS {

struct CostTotalParam {
  float minAmount = 0.0f;
  float randMin = 0.0f;
  float randMax = 0.0f;
};

}  // namespace JexNS
