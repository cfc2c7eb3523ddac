#include "content/procedural_assets.h"

#include <gtest/gtest.h>

#include <map>

#include "content/art_book.h"
#include "platform/engine/resources.h"

namespace content {
using platform::Resources;
using platform::Sprite;

namespace {

struct Registered {
  int width, height;
  float ppu;
  std::vector<float> border;
  size_t pixelBytes;
};

std::map<std::string, Registered> Snapshot() {
  std::map<std::string, Registered> out;
  for (const std::string& key : Resources::SpriteKeys()) {
    const Sprite* s = Resources::Sprite(key);
    out[key] = {s->width, s->height, s->pixelsPerUnit, {s->border, s->border + 4}, s->pixels.size()};
  }
  return out;
}

// The headless game sizes its pictures without drawing them: layouts, hit tests and animations must
// see exactly what the window's drawn pictures would give them.
TEST(ProceduralAssetsTest, UndrawnPicturesAreSizedExactlyAsDrawnOnes) {
  Resources::Clear();
  ProceduralAssets::RegisterAll();
  const auto drawn = Snapshot();
  Resources::Clear();
  ProceduralAssets::RegisterUndrawn();
  const auto undrawn = Snapshot();
  Resources::Clear();

  ASSERT_EQ(drawn.size(), undrawn.size());
  ASSERT_GT(drawn.size(), 80u);
  for (const auto& [key, d] : drawn) {
    SCOPED_TRACE(key);
    ASSERT_EQ(undrawn.count(key), 1u);
    const Registered& u = undrawn.at(key);
    EXPECT_EQ(u.width, d.width);
    EXPECT_EQ(u.height, d.height);
    EXPECT_FLOAT_EQ(u.ppu, d.ppu);
    EXPECT_EQ(u.border, d.border);
    EXPECT_EQ(d.pixelBytes, static_cast<size_t>(d.width) * d.height * 4);
    EXPECT_EQ(u.pixelBytes, 0u);
  }
}

}  // namespace
}  // namespace content
