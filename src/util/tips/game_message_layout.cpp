/*
 * Builds the two toast templates and stores them on the given component. One builder makes both;
 * the sprite version also gets a picture box and a shifted, narrower text. The widths and
 * positions all derive from the strip's size, so changing that moves the other parts along.
 */
#include "util/tips/game_message_layout.h"

#include "platform/core/log.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"

namespace util {
namespace {

constexpr float kWidth = 520.0f;
constexpr float kHeight = 76.0f;

platform::Node* BuildTemplate(platform::Node* holder, const char* name, bool withPicture) {
  platform::Node* toast = platform::Node::Create(name, holder);
  // The template stays hidden; ShowCopy activates each copy it makes.
  toast->SetActive(false);

  platform::Node* background = platform::Node::Create("bg", toast);
  background->AddComponent<platform::RectSize>(kWidth, kHeight);
  auto* strip = background->AddComponent<platform::Image>();
  strip->color = platform::Color(0, 0, 0, 0.7f);
  strip->raycastTarget = false;

  float textLeft = 0.0f;
  if (withPicture) {
    platform::Node* picture = platform::Node::Create("image", toast);
    // The centre lies at -260 + 38 = -222, and the box is 76 - 12 = 64 square, leaving 6 around
    // it.
    picture->localPosition = {-kWidth / 2 + kHeight / 2, 0, 0};
    picture->AddComponent<platform::RectSize>(kHeight - 12, kHeight - 12);
    picture->AddComponent<platform::Image>()->raycastTarget = false;
    textLeft = kHeight / 2;
  }

  platform::Node* label = platform::Node::Create("Text", toast);
  label->localPosition = {textLeft, 0, 0};
  // With a picture the width is 520 - 76 - 16 = 428, without one 504; either way 8 stays free at
  // each side.
  label->AddComponent<platform::RectSize>(kWidth - 2 * textLeft - 16, kHeight);
  auto* text = label->AddComponent<platform::Text>();
  text->color = platform::Color::White();
  text->fontSize = 30;
  return toast;
}

}  // namespace

void BuildGameMessageTemplates(GameMessageUtilBase& messages) {
  if (!messages.node()) {
    platform::Log::Warn("GameMessageUtil: templates asked for a component that is on no node");
    return;
  }
  messages.NormalTipsObj = BuildTemplate(messages.node(), "NormalTips", false);
  messages.SpriteTipsObj = BuildTemplate(messages.node(), "SpriteTips", true);
}

}  // namespace util
