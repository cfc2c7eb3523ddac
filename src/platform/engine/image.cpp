/*
 * Sizes a node to its image's sprite, adding a RectSize when it has none; without a sprite or a
 * node it changes nothing.
 */
#include "platform/engine/image.h"

#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"

namespace platform {

void Image::SetNativeSize() {
  if (!sprite || !node()) return;
  RectSize* r = node()->GetComponent<RectSize>();
  if (!r) r = node()->AddComponent<RectSize>();
  r->width = static_cast<float>(sprite->width);
  r->height = static_cast<float>(sprite->height);
}

}  // namespace platform
