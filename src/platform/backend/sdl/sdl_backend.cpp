#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "platform/audio/audio_output.h"
#include "platform/backend/sdl/sdl_audio_output.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/engine/app_events.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_input.h"
#include "platform/net/network_pace.h"
#include "platform/render/png_writer.h"
#include "platform/render/scene_draw_list.h"
#include "platform/store/preference_store.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/backend/sdl/web/web_page.h"
#include "platform/store/web/browser_files.h"
#endif

namespace platform {
namespace {

// The GL implementation behind an OpenGL renderer when it rasterises on the CPU (Mesa's llvmpipe,
// softpipe, swrast); empty for a GPU or another kind of renderer.
std::string SoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return "";
  std::string text(reinterpret_cast<const char*>(name)), lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(soft) != std::string::npos) return text;
  return "";
}

// Linux without a GPU device node: whatever GL there is rasterises on the CPU.
bool NoGpuDevice() {
#ifdef __linux__
  std::error_code error;
  return !std::filesystem::exists("/dev/dri", error) && !std::filesystem::exists("/dev/nvidia0", error);
#else
  return false;
#endif
}

}  // namespace

class SdlBackend::Impl {
 public:
  explicit Impl(SdlOptions options) : _options(std::move(options)) { SetScript(_options.presses); }

  ~Impl() {
    _renderer.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_surface) SDL_FreeSurface(_surface);
    if (_window) SDL_DestroyWindow(_window);
    if (_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool InitSdl() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger is a finger, not also a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("sdl: cannot start video: ") + SDL_GetError());
      return false;
    }
    _started = true;
    return true;
  }

  bool OpenWindow() {
    if (!InitSdl()) return false;
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               _options.width, _options.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
      Log::Error(std::string("sdl: cannot open a window: ") + SDL_GetError());
      return false;
    }
    if (!OpenRenderer()) return false;
    // Installed now for the scene's sources; the device opens after the first frame.
    auto audio = std::make_unique<SdlAudioOutput>();
    _audio = audio.get();
    AudioOutput::Install(std::move(audio));
    UpdateScreen();
    return true;
  }

  // `render.driver`: "accelerated" or "software" forces one; "auto" takes the accelerated renderer
  // unless it rasterises on the CPU, where SDL's software renderer drawing into the window surface is
  // faster (and only the changed areas need drawing and presenting).
  bool OpenRenderer() {
    std::string driver = Settings::Current().GetString("render.driver", "auto");
    if (driver != "auto" && driver != "software" && driver != "accelerated") {
      Log::Warn("sdl: render.driver \"" + driver + "\" is not auto, software or accelerated; taking auto");
      driver = "auto";
    }
    std::string why = "render.driver is " + driver;
    if (driver == "auto" && NoGpuDevice()) {
      driver = "software";
      why = "no GPU device";
    }
    if (driver != "software") {
      Uint32 flags = SDL_RENDERER_ACCELERATED | (_options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      _sdlRenderer = SDL_CreateRenderer(_window, -1, flags);
      if (!_sdlRenderer) {
        why = std::string("no accelerated renderer: ") + SDL_GetError();
      } else if (std::string rasteriser = SoftwareRasteriser(_sdlRenderer);
                 driver == "auto" && !rasteriser.empty()) {
        why = "the accelerated renderer rasterises on the CPU: " + rasteriser;
        SDL_DestroyRenderer(_sdlRenderer);
        _sdlRenderer = nullptr;
      } else if (driver == "auto") {
        why = "a GPU renderer";
      }
    }
    if (!_sdlRenderer) {
      // The window surface in plain memory, not a texture of another (CPU-rasterised) renderer.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
      _surfacePath = _sdlRenderer != nullptr;
    }
    if (!_sdlRenderer) {
      Log::Error(std::string("sdl: cannot make a renderer: ") + SDL_GetError());
      return false;
    }
#ifdef __EMSCRIPTEN__
    _keepsPixels = !_surfacePath && WebPage::CanvasKeepsPixels();
#endif
    SDL_RendererInfo info;
    std::string name = SDL_GetRendererInfo(_sdlRenderer, &info) == 0 ? info.name : "?";
    Log::Info("sdl: renderer " + name + (_surfacePath ? " into the window surface" : "") +
              (_keepsPixels ? " (the canvas keeps its pixels)" : "") + " (" + why + ")");
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    return true;
  }

  bool OpenOffscreen() {
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!InitSdl()) return false;
    // ARGB like a window surface, so the screenshot is drawn the way the window is.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _options.width, _options.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (_surface) _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_sdlRenderer) {
      Log::Error(std::string("sdl: cannot make an off-screen renderer: ") + SDL_GetError());
      return false;
    }
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    UpdateScreen();
    return true;
  }

  // The output's pixel size decides the letterbox and the engine's screen (high DPI included).
  void UpdateScreen() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    int ww = w, wh = h;
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    bool same = w == _outputW && h == _outputH && ww == _windowW && wh == _windowH;
#ifdef __EMSCRIPTEN__
    same = same && !WebPage::SafeAreaChanged();
#endif
    if (same) return;
    _outputW = w, _outputH = h, _windowW = ww, _windowH = wh;
    _box = render::Letterbox(static_cast<float>(w), static_cast<float>(h));
    Engine::Instance().SetScreenSize(std::max(1, static_cast<int>(_box.View().width)),
                                     std::max(1, static_cast<int>(_box.View().height)));
    const float ppx = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.0f;
    const float ppy = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.0f;
    _input.SetMapping(_box, ppx, ppy, static_cast<float>(w), static_cast<float>(h));
#ifdef __EMSCRIPTEN__
    WebPage::FollowScreen(_box, ppy);
#endif
    _renderer->Invalidate();
  }

  // Answers whether anything was drawn (false: the picture on screen is still the frame's).
  bool DrawFrame(bool force) {
    auto commands = render::SceneDrawList::Build(Engine::Instance().Time().unscaledTime);
    if (force) _renderer->Invalidate();
    const std::vector<SDL_Rect>& drawn = _renderer->Draw(commands, _box, _surfacePath || _keepsPixels);
    if (drawn.empty()) return false;
    if (_surfacePath) {
      SDL_RenderFlush(_sdlRenderer);
      SDL_UpdateWindowSurfaceRects(_window, drawn.data(), static_cast<int>(drawn.size()));
    } else if (_window) {
      SDL_RenderPresent(_sdlRenderer);
    }
    if (!_firstFrameLogged) {
      _firstFrameLogged = true;
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            _options.started)
                      .count();
      Log::Info("sdl: first frame " + std::to_string(static_cast<int>(ms)) + " ms after start");
#ifdef __EMSCRIPTEN__
      WebPage::FirstFrame();
#endif
      if (_audio) _audio->OpenDevice();
    }
    return true;
  }

  void SetScript(std::vector<ScriptedPress> presses) {
    _script = std::move(presses);
    std::stable_sort(_script.begin(), _script.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    _nextPress = 0;
  }

  // Releases last frame's presses and presses what is due at `now` seconds into the script.
  void PlayScript(double now) {
    for (const ScriptedPress& press : _held) _input.PressDesign(press.x, press.y, false);
    _held.clear();
    while (_nextPress < _script.size() && _script[_nextPress].at <= now + 1e-9) {
      _input.PressDesign(_script[_nextPress].x, _script[_nextPress].y, true);
      _held.push_back(_script[_nextPress]);
      ++_nextPress;
    }
  }

  static void Flush(const char* why) {
    Prefs().Save();
#ifdef __EMSCRIPTEN__
    BrowserFiles::MarkChanged();
    BrowserFiles::PersistIfChanged();
#endif
    Log::Debug(std::string("sdl: preferences flushed (") + why + ")");
  }

  // Objects store what they keep first, then the store is flushed.
  static void Background() {
    AppEvents::EnterBackground();
    Flush("background");
  }

  // Handles the waiting events; false when the app is to quit. `handled` counts them.
  bool HandleEvents(int& handled) {
    SDL_Event e;
    handled = 0;
    while (SDL_PollEvent(&e)) {
      ++handled;
      switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: return false;
        case SDL_APP_WILLENTERBACKGROUND: Background(); break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
              e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Background();
          }
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) _minimized = true;
          if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
            _minimized = false;
          _renderer->Invalidate();  // resized, exposed: draw again
          break;
        default: _input.Handle(e); break;
      }
    }
    return true;
  }

  void FollowTextFocus() {
    bool wanted = TextInput::Focused() != nullptr;
    if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
      if (wanted)
        SDL_StartTextInput();
      else
        SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
      // A phone's keyboard opens only for a focused HTML field.
      WebPage::ShowKeyboard(wanted);
#endif
    }
  }

  // A picture unchanged for this many frames, with nobody touching the window, is taken as still:
  // the loop then ticks at kStillFrame until something changes on screen or an event comes, which
  // wakes it at once. The clocks follow real time either way, so timers and tweens keep their
  // times; a change that starts on its own shows at most one frame late.
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr int kStillAfter = 30;
  static constexpr double kStillFrame = 1.0 / 30.0;
  using Clock = std::chrono::steady_clock;

  // One frame: events, clocks, drawing. False when the app is to quit; `still` when nothing has
  // changed on screen for a while.
  bool Frame(bool& still) {
    auto frameStart = Clock::now();
    int events = 0;
    if (!HandleEvents(events)) return false;
    if (_minimized) {
      // Nothing to show: wait for the window to come back (events wake us at once).
      SDL_WaitEventTimeout(nullptr, 100);
    }
    UpdateScreen();
    FollowTextFocus();
    if (_firstFrameLogged) {
      if (_scriptStart == Clock::time_point{}) _scriptStart = frameStart;
      PlayScript(std::chrono::duration<double>(frameStart - _scriptStart).count());
    }
    double dt = std::chrono::duration<double>(frameStart - _lastFrame).count();
    _lastFrame = frameStart;
    Engine::Instance().Tick(std::clamp(dt, 0.0, 0.25));
    bool drew = !_minimized && DrawFrame(false);
    _unchanged = drew || events > 0 ? 0 : _unchanged + 1;
    still = _unchanged >= kStillAfter;
    return true;
  }

#ifdef __EMSCRIPTEN__
  // The browser calls a frame at each screen refresh while anything moves, and every kStillFrame
  // while the picture stands still; the page never blocks.
  void BrowserFrame() {
    bool still = false;
    Frame(still);
    BrowserFiles::PersistIfChanged();
    if (still != _browserStill) {
      _browserStill = still;
      if (still)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(kStillFrame * 1000.0));
      else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
  }

  int Run() {
    _lastFrame = Clock::now();
    // Does not return: the browser owns the loop from here, and main's objects stay alive.
    emscripten_set_main_loop_arg([](void* self) { static_cast<Impl*>(self)->BrowserFrame(); }, this, 0, 1);
    return 0;
  }
#else
  int Run() {
    _lastFrame = Clock::now();
    bool still = false;
    while (true) {
      auto frameStart = Clock::now();
      if (!Frame(still)) break;
      // Pace to 60 frames a second by sleeping; vsync (when the driver has it) only shortens the sleep.
      // Still, the wait ends at the first event.
      double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (still && spent < kStillFrame)
        SDL_WaitEventTimeout(nullptr, static_cast<int>((kStillFrame - spent) * 1000.0));
      else if (!still && spent < kFrame)
        SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
    }
    Flush("quit");
    return 0;
  }
#endif

  bool Screenshot(const std::string& path, double seconds, const std::vector<ScriptedPress>& presses) {
    constexpr double kStep = 1.0 / 60.0;
    const int frames = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    SetScript(presses);
    NetworkPace network;
    for (int frame = 0; frame < frames; ++frame) {
      PlayScript(frame * kStep);
      // Frames run faster than real time here: answers come at the moment a window would see them.
      network.BeforeFrame(kStep);
      Engine::Instance().Tick(kStep);
    }
    DrawFrame(true);
    render::RgbaImage image(_surface->w, _surface->h);
    SDL_LockSurface(_surface);
    SDL_ConvertPixels(_surface->w, _surface->h, _surface->format->format, _surface->pixels, _surface->pitch,
                      SDL_PIXELFORMAT_ABGR8888, image.At(0, 0), _surface->w * 4);
    SDL_UnlockSurface(_surface);
    for (size_t i = 3; i < image.Pixels().size(); i += 4) image.Pixels()[i] = 255;
    bool ok = render::PngWriter::Write(image, path);
    if (ok) Log::Info("screenshot: " + path + " after " + std::to_string(seconds) + " s");
    return ok;
  }

 private:
  SdlOptions _options;
  bool _started = false;
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _sdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> _renderer;
  SdlAudioOutput* _audio = nullptr;  // installed as the audio output by OpenWindow
  SdlInput _input;
  render::Letterbox _box;
  int _outputW = -1, _outputH = -1, _windowW = -1, _windowH = -1;
  bool _surfacePath = false;  // software renderer on the window surface: present the changed areas
  bool _keepsPixels = false;  // the output keeps the last frame: draw only the changed areas
  bool _minimized = false;
  bool _firstFrameLogged = false;
  Clock::time_point _lastFrame;
  Clock::time_point _scriptStart;  // the first frame's, when the script's clock starts
  int _unchanged = 0;
  std::vector<ScriptedPress> _script;
  size_t _nextPress = 0;
  std::vector<ScriptedPress> _held;  // pressed last frame, released this frame
#ifdef __EMSCRIPTEN__
  bool _browserStill = false;
#endif
};

SdlBackend::SdlBackend(SdlOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}
SdlBackend::~SdlBackend() = default;
bool SdlBackend::OpenWindow() { return _impl->OpenWindow(); }
bool SdlBackend::OpenOffscreen() { return _impl->OpenOffscreen(); }
int SdlBackend::Run() { return _impl->Run(); }
bool SdlBackend::Screenshot(const std::string& path, double seconds,
                            const std::vector<ScriptedPress>& presses) {
  return _impl->Screenshot(path, seconds, presses);
}

}  // namespace platform
