#pragma once
// Builds the TipsView panel from engine nodes, for the app's scenes and for tests:
//   TipsView           (the panel, last child of the UI root so it draws on top)
//     TipsUI           toast template: inactive, a translucent strip that fades in; child "Text"
//     LoadUI           loading overlay: inactive, dims the screen and swallows presses; child "loading"
#include "util/tips/tips_view.h"

namespace Velnora::ToolUtil {

// `uiRoot` is a node under a Canvas; null makes a top-level canvas of its own, drawn above the others.
TipsView* BuildTipsView(platform::Node* uiRoot);

}  // namespace Velnora::ToolUtil
