// A busy screen (a 5 x 5 board of cubes, 30 texts, panels and buttons) drawn by the SDL software
// renderer into a 720 x 1334 surface, as the screenshot path does; and the start-up art.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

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
#include "platform/render/art_book.h"
#include "platform/render/procedural_assets.h"
#include "platform/render/scene_draw_list.h"
#include "platform/render/sound_synth.h"

namespace {

using namespace platform;

void BuildBusyScreen() {
  Engine::Instance().Reset();
  Engine::Instance().SetScreenSize(720, 1334);
  render::ProceduralAssets::RegisterAll();
  Node* background = Node::Create("Background");
  background->sortingLayer = "Background";
  background->localScale = {2.05f, 2.05f, 1};
  background->AddComponent<SpriteRenderer>(Resources::Sprite("background"));
  Node* board = Node::Create("Board");
  board->localPosition = {-2, -2.6f, 0};
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 5; ++r) {
      Node* cube = Node::Create("Cube", board);
      cube->localPosition = {static_cast<float>(c), static_cast<float>(r), 0};
      cube->localScale = {0.7f, 0.7f, 1};
      cube->AddComponent<SpriteRenderer>(Resources::Sprite("num_" + std::to_string(1 + (c * 5 + r) % 12)));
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
    Node* n = Node::Create("Text", ui);
    n->localPosition = {-240.0f + (i % 3) * 240.0f, 620.0f - (i / 3) * 30.0f - (i > 14 ? 700 : 0), 0};
    n->AddComponent<RectSize>(220, 30);
    auto* t = n->AddComponent<Text>(i % 2 ? "Coins <color=#FFD24A>" + std::to_string(100 + i) + "</color>" : "Level " + std::to_string(i));
    t->fontSize = 24;
    t->color = Color::White();
  }
}

void BM_BusyFrameSoftware(benchmark::State& state) {
  Log::SetStderr(false);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1334, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    SdlRenderer renderer(sdl);
    BuildBusyScreen();
    render::Letterbox box(720, 1334);
    for (auto _ : state) {
      auto commands = render::SceneDrawList::Build(0);
      renderer.Draw(commands, box);
      benchmark::DoNotOptimize(surface->pixels);
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  Engine::Instance().Reset();
}
BENCHMARK(BM_BusyFrameSoftware)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) benchmark::DoNotOptimize(render::ArtBook::BuildAll());
}
BENCHMARK(BM_StartUpArt)->Unit(benchmark::kMillisecond);

void BM_StartUpMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(render::SoundSynth::Make("bgm1"));
}
BENCHMARK(BM_StartUpMusic)->Unit(benchmark::kMillisecond);

}  // namespace
