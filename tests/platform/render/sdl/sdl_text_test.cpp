// Needs the fonts of scripts/setup.sh, no display: measuring only opens fonts.
#include "platform/backend/sdl/sdl_text.h"

#include <gtest/gtest.h>

#include "support/test_env.h"

namespace platform {
namespace {

class SdlTextTest : public testsupport::QuietTest {};

TEST_F(SdlTextTest, EveryLanguageCaptionHasAllItsGlyphs) {
  SdlText text(nullptr);
  ASSERT_TRUE(text.Ready());
  const char* captions[] = {"English",   "ID",        "Portugal",    "日本",      "ประเทศไทย", "Éguó",
                            "My",        "Việt Nam",  "Ar",          "Tr",        "Pilipinas", "CN",
                            "Deutschland", "Indonesia", "España",    "France",    "台灣",      "대한민국"};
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

}  // namespace
}  // namespace platform
