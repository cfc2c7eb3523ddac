/*
 * Forwards the key to the shared tips view, which opens it.
 */
#include "rewards/reward_tips.h"

#include "util/tips/tips_view.h"

namespace Velnora {

void RewardTips::Toast(const std::string& key) { ToolUtil::TipsView::Instance()->OpenTipsView(key); }

}  // namespace Velnora
