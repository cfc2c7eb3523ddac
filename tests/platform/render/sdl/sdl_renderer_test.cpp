// Drawing only what changed must give the picture of a full redraw: the same animated scene drawn
// into two surfaces, one redrawn whole every frame, the other only where something changed.
#include "platform/backend/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/procedural_assets.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/resources.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/tween.h"
#include "platform/render/scene_draw_list.h"
#include "support/test_env.h"

namespace platform {
namespace {

// Checks the SDL renderer by the pixels it leaves in memory, with no window. A test builds a scene
// of nodes in the Engine singleton, turns it into commands with SceneDrawList::Build and passes
// them to Draw on one or more Outputs. Expected pictures are not stored: two outputs are compared,
// one of them drawn the plain way or without the thing under test. Pixels may be read only after
// SDL_RenderFlush. The last test looks at the rectangles Draw returns instead. The scene outlives
// a Draw, so the fixture resets the engine around each test.
constexpr int kW = 360, kH = 667;

// A surface with a software renderer on it, laid out as a window surface.
struct Output {
  explicit Output(int width = kW, int height = kH) : w(width), h(height) {}
  int w, h;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SdlRenderer* renderer = new SdlRenderer(sdl);
  // Released in reverse order of creation, as each object uses the one made before it.
  ~Output() {
    delete renderer;
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // Index of the first pixel that differs from `other`, -1 when none does.
  long FirstDifference(const Output& other) const {
    for (int y = 0; y < h; ++y) {
      // The pitch is in bytes and may exceed w * 4, so rows are stepped by pitch / 4 pixels, not
      // by w.
      const auto* a = static_cast<const uint32_t*>(surface->pixels) + y * surface->pitch / 4;
      const auto* b = static_cast<const uint32_t*>(other.surface->pixels) + y * other.surface->pitch / 4;
      for (int x = 0; x < w; ++x)
        if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) return static_cast<long>(y) * w + x;
    }
    return -1;
  }
};

class SdlRendererTest : public testsupport::QuietTest {
 protected:
  // The engine is reset before the assets are registered, so a test starts with an empty scene, a
  // known screen size and its sprites in place.
  void SetUp() override {
    QuietTest::SetUp();
    Engine::Instance().Reset();
    Engine::Instance().SetScreenSize(kW, kH);
    content::ProceduralAssets::RegisterAll();
  }
  void TearDown() override {
    Engine::Instance().Reset();
    QuietTest::TearDown();
  }
};

// Outputs of the canvas's shape, and wider or taller ones with bars beside or above the canvas.
class SdlRendererAreasTest : public SdlRendererTest,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

// One animated scene runs for five seconds of game time, with each kind of change overlapping
// others, and the two outputs are compared after every frame so a stale pixel is caught on the
// frame it appears.
TEST_P(SdlRendererAreasTest, DrawingTheChangedAreasGivesTheFullRedrawsPicture) {
  const auto [outW, outH] = GetParam();
  const render::Letterbox box(static_cast<float>(outW), static_cast<float>(outH));
  // The engine lays the scene out for the view inside the bars, not for the whole output.
  Engine::Instance().SetScreenSize(static_cast<int>(box.View().width), static_cast<int>(box.View().height));
  // World: a background, a board of cubes, one pulsing and turning (the hint), one walking across,
  // one blinking in and out, one fading, a burst of particles.
  Node* background = Node::Create("Background");
  background->sortingLayer = "Background";
  background->localScale = {1.2f, 1.2f, 1};
  background->AddComponent<SpriteRenderer>(Resources::Sprite("background"));
  Node* board = Node::Create("Board");
  board->localPosition = {-2, -2.5f, 0};
  Node* cubes[16];
  for (int i = 0; i < 16; ++i) {
    cubes[i] = Node::Create("Cube", board);
    const int column = i % 4, row = i / 4;
    // Columns and rows are 1.3 apart: cube 5 is column 1, row 1, at (1.3, 1.3) on the board.
    cubes[i]->localPosition = {static_cast<float>(column) * 1.3f, static_cast<float>(row) * 1.3f, 0};
    cubes[i]->localScale = {0.5f, 0.5f, 1};
    cubes[i]->AddComponent<SpriteRenderer>(Resources::Sprite("num_" + std::to_string(1 + i % 12)));
  }
  Tweens::Scale(cubes[5], 0.6f, 0.4f)->SetLoops(-1, LoopType::Yoyo)->SetEase(Ease::InOutSine);
  Tweens::LocalRotate(cubes[5], Vec3(0, 0, 360), 1.3f, RotateMode::FastBeyond360)
      ->SetLoops(-1)
      ->SetEase(Ease::Linear);
  // Row 0 ends at x = 3.9, so on its way to 4.5 this cube passes over cubes 1, 2 and 3, and what
  // it uncovers has to be drawn again.
  Tweens::LocalMoveX(cubes[0], 4.5f, 2.2f)->SetLoops(-1, LoopType::Yoyo);
  Tweens::Fade(cubes[10]->GetComponent<SpriteRenderer>(), 0.2f, 0.9f)->SetLoops(-1, LoopType::Yoyo);
  Node* burst = Node::Create("Burst", board);
  burst->localPosition = {2, 2, 0};
  burst->AddComponent<ParticleBurst>()->seed = 7;

  // Interface: a panel whose caption counts, a bar that fills, a clipped list that scrolls.
  Node* ui = Node::Create("UI");
  ui->AddComponent<Canvas>();
  Node* panel = Node::Create("Panel", ui);
  panel->localPosition = {0, 230, 0};
  panel->AddComponent<RectSize>(320, 110);
  panel->AddComponent<Image>(Resources::Sprite("panel"));
  Node* caption = Node::Create("Caption", panel);
  caption->AddComponent<RectSize>(300, 40);
  Text* count = caption->AddComponent<Text>("0");
  count->fontSize = 30;
  Node* bar = Node::Create("Bar", ui);
  bar->localPosition = {0, 150, 0};
  bar->AddComponent<RectSize>(280, 24);
  Image* fill = bar->AddComponent<Image>(Resources::Sprite("button_green"));
  fill->fillMethod = FillMethod::Horizontal;
  Tweens::Fill(fill, 0.0f, 1.7f)->SetLoops(-1, LoopType::Yoyo);
  Node* list = Node::Create("List", ui);
  list->localPosition = {0, -250, 0};
  list->AddComponent<RectSize>(300, 120);
  ScrollArea* scroll = list->AddComponent<ScrollArea>();
  Node* content = Node::Create("Content", list);
  content->AddComponent<RectSize>(300, 400);
  for (int i = 0; i < 8; ++i) {
    Node* row = Node::Create("Row", content);
    // Rows run from y = 170 down to -180 while the list is 120 high, so most of them lie outside
    // it at any moment.
    row->localPosition = {0, 170.0f - i * 50.0f, 0};
    row->AddComponent<RectSize>(280, 44);
    row->AddComponent<Image>(Resources::Sprite(i % 2 ? "card" : "button_blue"));
    row->AddComponent<Text>("Row " + std::to_string(i))->fontSize = 22;
  }
  scroll->SetContent(content);

  Output areas(outW, outH), whole(outW, outH);
  int partial = 0;
  for (int frame = 0; frame < 300; ++frame) {
    Engine::Instance().Tick(1.0 / 60.0);
    // The caption goes 0, 91, 182 and on to 3822, so its width changes as well as its digits, and
    // a shorter or longer text must leave nothing of the old one behind.
    if (frame % 7 == 0) count->text = std::to_string(frame * 13);
    // These changes happen at once, without a tween: cube 14 flips on frames 0, 45, 90 and so on,
    // the burst plays on frames 30, 120 and 210, and cube 3 changes colour just once.
    if (frame % 45 == 0) cubes[14]->SetActive(!cubes[14]->ActiveSelf());
    if (frame % 90 == 30) burst->GetComponent<ParticleBurst>()->Play();
    if (frame == 200) cubes[3]->GetComponent<SpriteRenderer>()->color = Color::Hex(0xFF8080);
    // Stays within 0 to 1 and swings there and back about every 126 frames (2 * pi / 0.05).
    scroll->SetVerticalNormalizedPosition(0.5f + 0.5f * std::sin(frame * 0.05f));
    // Built once per frame and given to both outputs, so a difference can come only from how it
    // was drawn.
    auto commands = render::SceneDrawList::Build(frame / 60.0);
    const auto& drawn = areas.renderer->Draw(commands, box, true);
    long long area = 0;
    // Widened before multiplying. Rectangles that overlap would count twice, so the sum is never
    // less than the area really covered.
    for (const SDL_Rect& r : drawn) area += static_cast<long long>(r.w) * r.h;
    if (area < outW * outH / 2) ++partial;
    // Makes this output forget its last frame, so it is redrawn whole and can serve as the
    // reference.
    whole.renderer->Invalidate();
    whole.renderer->Draw(commands, box, false);
    // SDL queues drawing commands; without the flush the surfaces could still hold older pixels
    // when they are compared.
    SDL_RenderFlush(areas.sdl);
    SDL_RenderFlush(whole.sdl);
    long at = areas.FirstDifference(whole);
    ASSERT_EQ(at, -1) << "frame " << frame << ": pixel " << at % outW << "," << at / outW;
  }
  // Equal pictures alone would also pass if every frame were redrawn whole. More than 250 of the
  // 300 frames must cover under half the output; the rest leaves room for the first frame and
  // other large changes.
  EXPECT_GT(partial, 250);  // the areas path was the one taken
}

INSTANTIATE_TEST_SUITE_P(Outputs, SdlRendererAreasTest,
                         ::testing::Values(std::pair{kW, kH}, std::pair{400, 667}, std::pair{360, 720}));

// The reference output has turned copies switched off and gets the same commands, so pass 0 checks
// the making of a copy and pass 1 its reuse.
TEST_F(SdlRendererTest, TurnedPicturesFromCachedCopiesMatchTurningEachTime) {
  // Turns, sizes, places (one off the left edge, one off the top), tints and flips; each drawn twice,
  // the second time from the copy made the first time.
  struct Case {
    float angle, scale, x, y;
    Color tint;
    bool flipX;
  };
  const Case cases[] = {
      {30, 0.5f, 0, 0, Color::White(), false},
      {-47.3f, 0.43f, 0.7f, -1.1f, Color::White(), false},
      {91, 0.61f, -1.3f, 2.2f, Color::Hex(0xFF8080), false},
      {179.2f, 0.37f, 1.9f, 0.4f, {1, 1, 1, 0.5f}, false},
      {233, 0.55f, -2.9f, 1.0f, Color::White(), false},
      {12, 0.7f, 0.2f, 4.9f, Color::White(), false},
      {-200, 0.52f, 1.1f, -3.3f, {0.4f, 0.9f, 1, 0.8f}, true},
  };
  const Sprite* sprite = Resources::Sprite("tips");
  for (const Case& c : cases) {
    SCOPED_TRACE("angle " + std::to_string(c.angle));
    // `sprite` was fetched before the loop and is used after this reset, so the reset has to leave
    // the loaded sprites alone while it clears the scene of the previous case.
    Engine::Instance().Reset(false);
    Engine::Instance().SetScreenSize(kW, kH);
    Node* background = Node::Create("Background");
    background->localScale = {1.2f, 1.2f, 1};
    background->AddComponent<SpriteRenderer>(Resources::Sprite("background"));
    Node* turned = Node::Create("Turned");
    turned->localPosition = {c.x, c.y, 0};
    turned->localScale = {c.scale, c.scale, 1};
    turned->localRotation = {0, 0, c.angle};
    auto* sr = turned->AddComponent<SpriteRenderer>(sprite);
    sr->color = c.tint;
    sr->flipX = c.flipX;
    // New outputs for each case, so no copy made for an earlier angle or tint is around in pass 0.
    Output cached, direct;
    direct.renderer->UseTurnedCopies(false);
    const render::Letterbox box(kW, kH);
    for (int pass = 0; pass < 2; ++pass) {
      auto commands = render::SceneDrawList::Build(0);
      // The scene is the same in both passes; without this, pass 1 would find nothing changed and
      // draw nothing, and the copy would go untested.
      cached.renderer->Invalidate();
      direct.renderer->Invalidate();
      cached.renderer->Draw(commands, box, true);
      direct.renderer->Draw(commands, box, true);
      SDL_RenderFlush(cached.sdl);
      SDL_RenderFlush(direct.sdl);
      long at = cached.FirstDifference(direct);
      ASSERT_EQ(at, -1) << "pass " << pass << ": pixel " << at % kW << "," << at / kW;
    }
  }
}

// A card turning over is squeezed to nothing and back: its amount squeezes with it, inside the
// card's drawn width, and is not drawn at all while the card is edge-on.
TEST_F(SdlRendererTest, ATextSqueezedAcrossIsDrawnWithinItsSqueezedBox) {
  Node* ui = Node::Create("UI");
  ui->AddComponent<Canvas>();
  Node* card = Node::Create("Card", ui);
  card->AddComponent<RectSize>(140, 50);
  Text* amount = card->AddComponent<Text>("2.22");
  amount->fontSize = 34;
  amount->color = Color::White();
  const render::Letterbox box(kW, kH);
  // Pixels per canvas unit: 360 / 720 = 0.5.
  const float perUnit = static_cast<float>(kW) / 720.0f;  // the canvas keeps the design's width
  // The columns the text inks (against the frame without it); {1, 0} when none.
  auto inked = [&](float squeeze) {
    Output with, without;
    card->localScale = {squeeze, 1, 1};
    // Set again on each call because the previous call left it empty. The two frames differ in
    // nothing but this text, so every differing pixel is its ink.
    amount->text = "2.22";
    with.renderer->Draw(render::SceneDrawList::Build(0), box, false);
    amount->text = "";
    without.renderer->Draw(render::SceneDrawList::Build(0), box, false);
    SDL_RenderFlush(with.sdl);
    SDL_RenderFlush(without.sdl);
    // Starting values that any inked column replaces; with no ink they stay as they are, giving lo
    // > hi, which the edge-on check relies on.
    int lo = kW, hi = -1;
    for (int y = 0; y < kH; ++y) {
      const auto* a = static_cast<const uint32_t*>(with.surface->pixels) + y * with.surface->pitch / 4;
      const auto* b = static_cast<const uint32_t*>(without.surface->pixels) + y * without.surface->pitch / 4;
      for (int x = 0; x < kW; ++x)
        if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) lo = std::min(lo, x), hi = std::max(hi, x);
    }
    return std::pair{lo, hi};
  };
  const float middle = kW / 2.0f;
  const auto [fullLo, fullHi] = inked(1.0f);
  ASSERT_LT(fullLo, fullHi) << "no text drawn";
  for (const float squeeze : {0.5f, 0.2f}) {
    SCOPED_TRACE("squeeze " + std::to_string(squeeze));
    const auto [lo, hi] = inked(squeeze);
    ASSERT_LE(lo, hi) << "the squeezed text is not drawn";
    // 70 is half the card's width of 140, plus one pixel for rounding: at squeeze 0.5 it is 70 *
    // 0.5 * 0.5 + 1 = 18.5, so the ink must lie between columns 161.5 and 198.5.
    const float half = 70 * squeeze * perUnit + 1;
    EXPECT_GE(static_cast<float>(lo), middle - half);
    EXPECT_LE(static_cast<float>(hi), middle + half);
    // Staying inside the box is not enough, as a text cut off at its edges would too; the inked
    // span must shrink in proportion, within two pixels.
    EXPECT_NEAR(static_cast<float>(hi - lo), static_cast<float>(fullHi - fullLo) * squeeze, 2.0f);
  }
  const auto [edgeLo, edgeHi] = inked(0.0f);
  EXPECT_GT(edgeLo, edgeHi) << "drawn while edge-on";
}

TEST_F(SdlRendererTest, AnUnchangedFrameIsNotDrawnAndAPulsingCubeCostsItsOwnArea) {
  Node* background = Node::Create("Background");
  background->localScale = {1.2f, 1.2f, 1};
  background->AddComponent<SpriteRenderer>(Resources::Sprite("background"));
  Node* cube = Node::Create("Cube");
  cube->localScale = {0.5f, 0.5f, 1};
  cube->AddComponent<SpriteRenderer>(Resources::Sprite("num_3"));
  Output out;
  const render::Letterbox box(kW, kH);
  // The lambda returns its own copy of the rectangles, so a result stays valid after later draws.
  // Time is fixed at 0 and the engine does not tick, so only edits made here change the scene.
  auto draw = [&] { return out.renderer->Draw(render::SceneDrawList::Build(0), box, true); };
  EXPECT_EQ(draw().size(), 1u);  // the first frame: everything
  EXPECT_TRUE(draw().empty());
  cube->localScale = {0.55f, 0.55f, 1};
  // The cube grows around its centre, so its new square covers the old one and a single rectangle
  // is enough.
  const auto& drawn = draw();
  ASSERT_EQ(drawn.size(), 1u);
  const Sprite* s = Resources::Sprite("num_3");
  // Sprite pixels to world units to screen pixels: a sprite 200 wide at 100 pixels per unit,
  // scaled by 0.55, is 1.1 units, or 55 pixels at 0.02 units per pixel. The height is checked
  // against this too, which takes the sprite to be about square.
  float side = s->width * 0.55f / (s->pixelsPerUnit * Engine::Instance().MainCamera().WorldUnitsPerPixel());
  EXPECT_LE(drawn[0].w, side + 8);
  EXPECT_LE(drawn[0].h, side + 8);
  EXPECT_GE(drawn[0].w, side);
}

}  // namespace
}  // namespace platform
