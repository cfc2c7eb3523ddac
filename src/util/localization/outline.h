#pragma once
// An outline effect on a text or an image: the colour and offset its outline is drawn with. Language
// colour groups (ColorText) recolour it.
#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vec2.h"

namespace Velnora::ToolUtil {

class Outline : public platform::Component {
 public:
  platform::Color effectColor = platform::Color::Black();
  platform::Vec2 effectDistance{1.0f, -1.0f};

  Outline() = default;
  Outline(const Outline&) = default;
  std::unique_ptr<platform::Component> Clone() const override { return std::make_unique<Outline>(*this); }
};

}  // namespace Velnora::ToolUtil
