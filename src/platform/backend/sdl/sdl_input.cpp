/*
 * Turns SDL events into the pointer, wheel, text and key entries of the engine's input queue.
 * SetMapping has to run before positions come out right, and again whenever the letterbox or the
 * pixel density changes. Mouse and finger positions take two routes, window points times density
 * and window fractions times output size, and both end by taking off the letterbox's corner. A
 * flag for the left button lets a drag or a release through only after a press that was itself
 * queued.
 */
#include "platform/backend/sdl/sdl_input.h"

#include "platform/engine/input.h"

namespace platform {
namespace {

// Finger ids are 64-bit; the engine's are small ints, distinct from the mouse (0).
int FingerId(SDL_FingerID id) { return 1 + static_cast<int>(static_cast<uint64_t>(id) % 1000003u); }

}  // namespace

void SdlInput::SetMapping(const render::Letterbox& box, float pixelsPerPointX, float pixelsPerPointY,
                          float outputW, float outputH) {
  _box = box;
  _ppx = pixelsPerPointX;
  _ppy = pixelsPerPointY;
  _outputW = outputW;
  _outputH = outputH;
}

// With 2 pixels per point and a canvas that starts at output x 40, window x 100 gives 100 * 2 - 40
// = 160. A point on the left bar comes out negative.
Vec2 SdlInput::FromWindow(float x, float y) const {
  return {x * _ppx - _box.View().x, y * _ppy - _box.View().y};
}

Vec2 SdlInput::FromFinger(float x, float y) const {
  return {x * _outputW - _box.View().x, y * _outputH - _box.View().y};
}

// Ends in the same space as FromWindow, and goes to the queue as pointer 0 without touching
// _mouseDown.
void SdlInput::PressDesign(float designX, float designY, bool down) {
  float ox, oy;
  _box.ToOutput(designX, designY, ox, oy);
  Input::QueuePointer(
      {down ? PointerEventType::Down : PointerEventType::Up, 0, {ox - _box.View().x, oy - _box.View().y}});
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. They are skipped because the finger cases
      // queue the same touch, which would otherwise count as two presses.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      _mouseDown = true;
      Input::QueuePointer({PointerEventType::Down, 0,
                           FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
      _mouseDown = false;
      Input::QueuePointer({PointerEventType::Up, 0,
                           FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      // Hovering with no button held queues nothing.
      if (!_mouseDown || e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::QueuePointer({PointerEventType::Move, 0,
                           FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_FINGERDOWN:
      Input::QueuePointer(
          {PointerEventType::Down, FingerId(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y)});
      break;
    case SDL_FINGERMOTION:
      Input::QueuePointer(
          {PointerEventType::Move, FingerId(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y)});
      break;
    case SDL_FINGERUP:
      Input::QueuePointer(
          {PointerEventType::Up, FingerId(e.tfinger.fingerId), FromFinger(e.tfinger.x, e.tfinger.y)});
      break;
    case SDL_MOUSEWHEEL: Input::QueueWheel(e.wheel.preciseY); break;
    case SDL_TEXTINPUT: Input::QueueText(e.text.text); break;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: Input::QueueKey(Key::Backspace); break;
        case SDLK_DELETE: Input::QueueKey(Key::Delete); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Input::QueueKey(Key::Enter); break;
        case SDLK_ESCAPE: Input::QueueKey(Key::Escape); break;
        case SDLK_LEFT: Input::QueueKey(Key::Left); break;
        case SDLK_RIGHT: Input::QueueKey(Key::Right); break;
        case SDLK_HOME: Input::QueueKey(Key::Home); break;
        case SDLK_END: Input::QueueKey(Key::End); break;
        case SDLK_TAB: Input::QueueKey(Key::Tab); break;
        case SDLK_AC_BACK: Input::QueueKey(Key::Back); break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace platform
