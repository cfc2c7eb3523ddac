// Needs the fonts of scripts/setup.sh, no display: measuring only opens fonts.
#include "platform/backend/sdl/sdl_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/test_env.h"

namespace platform {
namespace {

class SdlTextTest : public testsupport::QuietTest {};

TEST_F(SdlTextTest, EveryLanguageCaptionHasAllItsGlyphs) {
  SdlText text(nullptr);
  ASSERT_TRUE(text.Ready());
  const char* captions[] = {"English",     "ID",        "Portugal", "日本",   "ประเทศไทย", "Éguó",
                            "My",          "Việt Nam",  "Ar",       "Tr",     "Pilipinas", "CN",
                            "Deutschland", "Indonesia", "España",   "France", "台灣",      "대한민국"};
  for (const char* caption : captions) {
    render::TextMetrics m = text.Measure(caption, 32, true);
    EXPECT_GT(m.width, 10) << caption;
    EXPECT_GT(m.height, 20) << caption;
  }
  EXPECT_TRUE(text.Missing().empty());
  EXPECT_FALSE(log->Contains("no font has"));
}

TEST_F(SdlTextTest, AGlyphNoFontHasIsLoggedOnceAndStillTakesRoom) {
  SdlText text(nullptr);
  ASSERT_TRUE(text.Ready());
  const char* unknown = "a\xF4\x8F\xBF\xBD";  // U+10FFFD, private use: no font of the chain has it
  render::TextMetrics m = text.Measure(unknown, 24, false);
  text.Measure("b\xF4\x8F\xBF\xBD", 24, false);
  EXPECT_GT(m.width, text.Measure("a", 24, false).width);
  EXPECT_EQ(text.Missing().size(), 1u);
  EXPECT_EQ(log->Count("no font has U+10FFFD"), 1u);
}

// Draws `utf8` into a transparent surface with the software renderer; the columns that got ink.
std::vector<bool> InkColumns(const char* utf8, bool rtl) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 120, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  std::vector<bool> ink(static_cast<size_t>(target->w), false);
  {
    SdlText text(renderer);
    const SdlText::Line& line = text.Render(utf8, 48, false, rtl);
    SDL_Rect at{10, 10, line.width, line.height};
    if (line.texture) SDL_RenderCopy(renderer, line.texture, nullptr, &at);
    SDL_RenderPresent(renderer);
  }
  const auto* pixels = static_cast<const uint32_t*>(target->pixels);
  for (int y = 0; y < target->h; ++y)
    for (int x = 0; x < target->w; ++x)
      if ((pixels[y * (target->pitch / 4) + x] >> 24) > 96) ink[static_cast<size_t>(x)] = true;
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  return ink;
}

// Columns without ink between the first and the last inked one.
int Gaps(const std::vector<bool>& ink) {
  auto first = std::find(ink.begin(), ink.end(), true);
  auto last = std::find(ink.rbegin(), ink.rend(), true).base();
  int gaps = 0;
  for (auto it = first; it < last; ++it) gaps += *it ? 0 : 1;
  return gaps;
}

TEST_F(SdlTextTest, ARightToLeftPieceIsShapedWithItsLettersJoined) {
  // Three beh: joined they are one unbroken stroke; isolated, three shapes with space between.
  const char* word = "\xD8\xA8\xD8\xA8\xD8\xA8";
  EXPECT_EQ(Gaps(InkColumns(word, true)), 0);
  EXPECT_GT(Gaps(InkColumns(word, false)), 0);
  EXPECT_FALSE(log->Contains("cannot shape"));
}

}  // namespace
}  // namespace platform
