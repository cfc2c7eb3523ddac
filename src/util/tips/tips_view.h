#pragma once
// The cash-out module's localized toasts (rising and fading, several at once) and the loading
// overlay with its spinning mark, shown while a rewarded advert is fetched. A panel of the scene
// (see tips_view_layout.h) with the children "TipsUI" (the toast template, an image with a text
// child) and "LoadUI" (the overlay, with the spinning mark "loading").
#include <string>

#include "platform/engine/lifetime.h"
#include "platform/engine/vec3.h"
#include "util/singleton.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Velnora::ToolUtil {

class TipsView : public Singleton<TipsView> {
 public:
  // Degrees per second of the spinning mark.
  static constexpr float kSpinSpeed = 100.0f;

  // A toast with the localized text of `tips` (the key itself when it has no text).
  void OpenTipsView(const std::string& tips);
  // Opening an open overlay or closing a closed one changes nothing.
  void OpenLoadUI();
  void CloseLoadUI();

  bool IsLoading() const { return _loadingAnim; }
  float LoadingAngle() const { return _loadingZ; }

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  // Looks the children up; also on first use, so a panel made this frame works before it starts.
  void FindParts();
  static void FadeOutAndDestroy(platform::Node* toast);

  platform::WeakRef<platform::Image> _tipsUI;
  platform::WeakRef<platform::Text> _tipsText;
  platform::Vec3 _startPos{0, -50, 0};
  platform::Vec3 _endPos{0, 50, 0};
  platform::NodeRef _loadUI;
  platform::NodeRef _loading;
  float _loadingZ = 0.0f;
  bool _loadingAnim = false;
};

}  // namespace Velnora::ToolUtil
