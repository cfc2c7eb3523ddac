// A busy screen (a 5 x 5 board of cubes, 30 texts, panels and buttons) drawn by the SDL software
// renderer into a surface laid out as a window surface (ARGB): whole, and with one cube pulsing (only
// the changed area drawn, as the window's software path does); and the start-up art.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "content/art_book.h"
#include "content/procedural_assets.h"
#include "content/sound_synth.h"
#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/core/log.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "platform/render/scene_draw_list.h"

namespace {

using namespace platform;

// The screen at `width` x `height`; answers the hint marker.
Node* BuildBusyScreen(int width = 720, int height = 1334) {
  Engine::Instance().Reset();
  Engine::Instance().SetScreenSize(width, height);
  content::ProceduralAssets::RegisterAll();
  Node* background = Node::Create("Background");
  background->sortingLayer = "Background";
  background->localScale = {2.05f, 2.05f, 1};
  background->AddComponent<SpriteRenderer>(Resources::Sprite("background"));
  Node* board = Node::Create("Board");
  board->localPosition = {-2, -2.6f, 0};
  Node* hinted = nullptr;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r) {
      Node* cube = Node::Create("Cube", board);
      cube->localPosition = {static_cast<float>(c), static_cast<float>(r), 0};
      cube->localScale = {0.7f, 0.7f, 1};
      cube->AddComponent<SpriteRenderer>(Resources::Sprite("num_" + std::to_string(1 + (c * 5 + r) % 12)));
      if (c == 2 && r == 2) {
        // The hint marker over this cube (it pulses and turns).
        hinted = Node::Create("Tips", board);
        hinted->localPosition = cube->localPosition;
        hinted->sortingOrder = 4;
        hinted->localScale = {0.85f, 0.85f, 1};
        hinted->AddComponent<SpriteRenderer>(Resources::Sprite("tips"));
      }
    }
  }
  Node* ui = Node::Create("UI");
  ui->AddComponent<Canvas>();
  auto panel = [&](const char* sprite, float x, float y, float w, float h) {
    Node* n = Node::Create("Panel", ui);
    n->localPosition = {x, y, 0};
    n->AddComponent<RectSize>(w, h);
    n->AddComponent<Image>(Resources::Sprite(sprite));
    return n;
  };
  panel("panel", 0, 430, 680, 200);
  panel("button_green", -165, -575, 290, 104);
  panel("button_blue", 165, -575, 290, 104);
  panel("card", -200, -420, 150, 150);
  panel("card", 0, -420, 150, 150);
  panel("card", 200, -420, 150, 150);
  for (int i = 0; i < 30; ++i) {
    const int row = i / 3;
    Node* n = Node::Create("Text", ui);
    n->localPosition = {-240.0f + (i % 3) * 240.0f,
                        620.0f - static_cast<float>(row) * 30.0f - (i > 14 ? 700 : 0), 0};
    n->AddComponent<RectSize>(220, 30);
    auto* t = n->AddComponent<Text>(i % 2 ? "Coins <color=#FFD24A>" + std::to_string(100 + i) + "</color>"
                                          : "Level " + std::to_string(i));
    t->fontSize = 24;
    t->color = Color::White();
  }
  return hinted;
}

// How a benchmark frame differs from the last one.
enum class Change {
  Output,  // the output was lost: everything drawn, bars included (a screenshot, a GPU frame)
  Canvas,  // the whole canvas changed on a window surface that keeps the bars (a new screen)
  Pulse,   // the hint marker grows and turns (as in the game); only its area is drawn
};

// The busy screen drawn by the software renderer into a `width` x `height` surface of `format`.
void DrawBusy(benchmark::State& state, int width, int height, Uint32 format, Change change) {
  Log::SetStderr(false);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    SdlRenderer renderer(sdl);
    // The engine's screen is the letterboxed canvas, as the backend sets it.
    render::Letterbox box(static_cast<float>(width), static_cast<float>(height));
    Node* hinted = BuildBusyScreen(static_cast<int>(box.View().width), static_cast<int>(box.View().height));
    auto* background = Engine::Instance().SceneRoot()->Child(0)->GetComponent<SpriteRenderer>();
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      if (change == Change::Pulse) {
        float t = static_cast<float>(frame % 60) / 60.0f;
        hinted->localScale = {0.85f - 0.3f * t, 0.85f - 0.3f * t, 1};
        hinted->localRotation = {0, 0, 180 * t};
      } else if (change == Change::Canvas) {
        // A tint too slight to show still marks the full-screen background changed.
        background->color = frame % 2 ? Color{0.999f, 0.999f, 0.999f, 1} : Color::White();
      } else {
        renderer.Invalidate();
      }
      auto commands = render::SceneDrawList::Build(0);
      renderer.Draw(commands, box, change != Change::Output);
      SDL_RenderFlush(sdl);
      benchmark::DoNotOptimize(surface->pixels);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  Engine::Instance().Reset();
}

void BM_BusyFrameSoftware(benchmark::State& state) {
  DrawBusy(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
           SDL_PIXELFORMAT_ARGB8888, Change::Output);
}
BENCHMARK(BM_BusyFrameSoftware)->Args({720, 1334})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The window's software path: a busy frame redraws the canvas, the bars beside it stay.
void BM_BusyFrameWindow(benchmark::State& state) {
  DrawBusy(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
           SDL_PIXELFORMAT_ARGB8888, Change::Canvas);
}
BENCHMARK(BM_BusyFrameWindow)->Args({720, 1334})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The byte order the screenshots used before (RGBA in memory).
void BM_BusyFrameSoftwareRgba(benchmark::State& state) {
  DrawBusy(state, 720, 1334, SDL_PIXELFORMAT_ABGR8888, Change::Output);
}
BENCHMARK(BM_BusyFrameSoftwareRgba)->Unit(benchmark::kMillisecond);

void BM_HintPulseFrame(benchmark::State& state) {
  DrawBusy(state, 720, 1334, SDL_PIXELFORMAT_ARGB8888, Change::Pulse);
}
BENCHMARK(BM_HintPulseFrame)->Unit(benchmark::kMicrosecond);

// What the idle loop pays per frame when nothing changes: the draw list and its digest.
void BM_IdleFrameCheck(benchmark::State& state) {
  Log::SetStderr(false);
  BuildBusyScreen();
  for (auto _ : state) {
    auto commands = render::SceneDrawList::Build(0);
    benchmark::DoNotOptimize(render::SceneDrawList::Digest(commands));
  }
  Engine::Instance().Reset();
}
BENCHMARK(BM_IdleFrameCheck)->Unit(benchmark::kMicrosecond);

void BM_StartUpArt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::ArtBook::BuildAll());
}
BENCHMARK(BM_StartUpArt)->Unit(benchmark::kMillisecond);

void BM_StartUpMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::SoundSynth::Make("bgm1"));
}
BENCHMARK(BM_StartUpMusic)->Unit(benchmark::kMillisecond);

}  // namespace
