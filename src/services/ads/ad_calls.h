#pragma once
// The actions a feature hands to the advert facade: no arguments, no result.
#include <functional>

namespace Velnora::Ad {

using Reward_Succe_Call = std::function<void()>;
using Reward_Skip_Call = std::function<void()>;
using Reward_NoAd_Call = std::function<void()>;
using In_Close_Call = std::function<void()>;

}  // namespace Velnora::Ad
