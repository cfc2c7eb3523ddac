#include "platform/backend/sdl/web/web_page.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>
#include <initializer_list>

namespace platform {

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

}  // namespace platform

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
