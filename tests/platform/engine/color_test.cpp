#include "platform/engine/color.h"

#include <gtest/gtest.h>

#include "platform/engine/text.h"

namespace platform {
namespace {

// A flag in the alpha's place does not compile (it would read as an alpha of 0 or 1).
template <class Alpha>
constexpr bool kHexTakes = requires {
  Color::Hex(0x112233u, Alpha{});
};
static_assert(kHexTakes<float> && !kHexTakes<bool>);

TEST(ColorTest, HexFormsGiveTheChannelsTheyName) {
  struct Case {
    Color got, want;
  };
  const Case cases[] = {
      {Color::Hex(0x336699), Color::Bytes(0x33, 0x66, 0x99)},
      {Color::Hex(0xFFFFFF, 0.7f), Color(1, 1, 1, 0.7f)},
      {Color::HexRgba(0x336699CC), Color::Bytes(0x33, 0x66, 0x99, 0xCC)},
      {Color{}, Color::White()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ColorTest, RichTextTagWithAlphaKeepsItsChannels) {
  auto runs = Text::ParseRich("<color=#33669980>a</color>", 28, Color::Black());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].color, Color::HexRgba(0x33669980));
  EXPECT_EQ(runs[0].color, Color::Bytes(0x33, 0x66, 0x99, 0x80));
}

}  // namespace
}  // namespace platform
