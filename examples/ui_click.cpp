// A user-interface button on a canvas, clicked through the same input path as a real press:
// screen position -> camera -> UI hit test -> button click dispatch.
//
//   ./build/default/examples/example_ui_click
#include <cstdio>

#include "platform/backend/headless/headless_backend.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/text.h"
#include "platform/engine/ui_hit_test.h"

using namespace platform;

int main() {
  HeadlessBackend backend;
  Node* canvas = Node::Create("CanvasUI");
  canvas->AddComponent<Canvas>();  // design pixels, 720 x 1334, origin at the screen centre

  Node* ok = Node::Create("OkButton", canvas);
  ok->localPosition = {0, -300, 0};
  ok->AddComponent<RectSize>(240.0f, 90.0f);
  ok->AddComponent<Image>()->color = Color::Hex(0x3FA34D);
  Node* label = Node::Create("Label", ok);
  label->AddComponent<Text>("<size=36>OK</size>")->color = Color::White();

  int clicks = 0;
  ok->AddComponent<Button>()->AddListener([&] { ++clicks; });

  Vec2 centre = HeadlessBackend::NodeScreenCentre(ok);
  std::printf("button centre on screen: (%.0f, %.0f); over UI: %s\n", centre.x, centre.y,
              UiHitTest::IsPointerOverUI(centre) ? "yes" : "no");
  backend.PressNode(ok);          // down, a frame, up, a frame
  backend.PressScreen(360, 200);  // somewhere else: no click
  std::printf("clicks: %d\n", clicks);
  return clicks == 1 ? 0 : 1;
}
