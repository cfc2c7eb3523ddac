#include "platform/backend/sdl/web/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/screen_box.h"
#include "platform/engine/sprite.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"

namespace platform {
namespace {

bool safeAreaChanged = false;
render::Letterbox screenBox;
float pointsPerPixel = 1;

// A screen pixel of the engine as a CSS pixel of the page.
nlohmann::json OnPage(Vec2 screen) {
  return {(screen.x + screenBox.View().x) * pointsPerPixel, (screen.y + screenBox.View().y) * pointsPerPixel};
}

}  // namespace

void WebPage::FirstFrame() {
  EM_ASM({
    if (Module.mcFirstFrame) Module.mcFirstFrame();
  });
}

void WebPage::ShowKeyboard(bool shown) {
  EM_ASM(
      {
        if (Module.mcKeyboard) Module.mcKeyboard($0 != 0);
      },
      shown ? 1 : 0);
}

bool WebPage::CanvasKeepsPixels() {
  return EM_ASM_INT({ return Module.mcKeepsPixels && Module.mcKeepsPixels() ? 1 : 0; }) != 0;
}

bool WebPage::SafeAreaChanged() { return safeAreaChanged; }

void WebPage::FollowScreen(const render::Letterbox& box, float pixelsPerPoint) {
  safeAreaChanged = false;
  screenBox = box;
  pointsPerPixel = pixelsPerPoint > 0 ? 1.0f / pixelsPerPoint : 1.0f;
  // CSS pixels from the page; a page without the reader has no insets.
  const double top = EM_ASM_DOUBLE({ return Module.mcSafeArea ? Module.mcSafeArea()[0] : 0; });
  const double bottom = EM_ASM_DOUBLE({ return Module.mcSafeArea ? Module.mcSafeArea()[1] : 0; });
  int coveredTop = 0, coveredBottom = 0;
  box.CoveredEdges(static_cast<float>(top) * pixelsPerPoint, static_cast<float>(bottom) * pixelsPerPoint,
                   coveredTop, coveredBottom);
  Engine::Instance().SetSafeArea(coveredTop, coveredBottom);
}

void WebPage::FontState(const std::string& face, const char* state) {
  EM_ASM(
      {
        if (Module.mcFontState) Module.mcFontState(UTF8ToString($0), UTF8ToString($1));
      },
      face.c_str(), state);
}

}  // namespace platform

// Called by the page when its safe-area insets change (a rotation; a style the page is given).
extern "C" EMSCRIPTEN_KEEPALIVE void mc_safe_area_changed() { platform::safeAreaChanged = true; }

// The page's read-only view of a scene node, for its tests and tools: whether it is shown, its text
// (or its first label's), the picture it draws in the world ("" for none), its box on the page and the point
// (x, y) of its own space on the page, in CSS pixels. `path`: a node's name anywhere in the scene (a shown
// one first), then a path below it ("SignView/viewbox"). JSON; {"found": false} for no such node. The text
// stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mc_node(const char* path, float x, float y) {
  static std::string answer;
  const std::string_view wanted = path ? path : "";
  const size_t slash = wanted.find('/');
  // A shown node before a hidden one of the same name (a toast's copy before its hidden template).
  const platform::Node* node = platform::Node::FindInScene(wanted.substr(0, slash), false);
  if (!node) node = platform::Node::FindInScene(wanted.substr(0, slash), true);
  if (node && slash != std::string_view::npos) node = node->Find(wanted.substr(slash + 1));
  nlohmann::json state = {{"found", node != nullptr}};
  if (node) {
    const platform::Text* label = node->GetComponent<platform::Text>();
    if (!label) label = node->GetComponentInChildren<platform::Text>(true);
    const platform::ScreenBox box = platform::ScreenBox::Of(node);
    state["shown"] = node->ActiveInHierarchy();
    state["text"] = label ? label->PlainText() : "";
    const platform::SpriteRenderer* picture = node->GetComponent<platform::SpriteRenderer>();
    state["sprite"] = picture && picture->sprite ? picture->sprite->name : "";
    state["box"] = {platform::OnPage(box.min), platform::OnPage(box.max)};
    state["point"] = platform::OnPage(platform::ScreenBox::PointOf(node, {x, y}));
  }
  answer = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return answer.c_str();
}

// Called by the page with what the phone's keyboard typed into the off-screen field: UTF-8 text, or
// one backspace. Queued as SDL's own text and key events, so the game reads them as from a keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void mc_keyboard_typed(const char* text, int backspace) {
  if (backspace) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = SDLK_BACKSPACE;
      e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
      SDL_PushEvent(&e);
    }
    return;
  }
  // SDL's text event holds a short piece; longer text goes in several, cut between characters.
  const size_t room = sizeof(SDL_TextInputEvent::text) - 1;
  size_t length = std::strlen(text);
  for (size_t start = 0; start < length;) {
    size_t end = start + room < length ? start + room : length;
    while (end > start + 1 && end < length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, text + start, end - start);
    SDL_PushEvent(&e);
    start = end;
  }
}
