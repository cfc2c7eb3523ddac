#include "platform/render/font_chain.h"

#include <gtest/gtest.h>

#include "platform/render/utf8.h"

namespace platform::render {
namespace {

TEST(Utf8Test, DecodesAndEncodesEveryLength) {
  const std::string text = "A\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80";  // A é 日 😀
  std::u32string cps = Utf8::Decode(text);
  EXPECT_EQ(cps, (std::u32string{U'A', 0xE9, 0x65E5, 0x1F600}));
  EXPECT_EQ(Utf8::Encode(cps), text);
}

TEST(Utf8Test, MalformedBytesBecomeReplacementsWithoutSwallowingText) {
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  const char32_t R = Utf8::kReplacement;
  const Case cases[] = {
      {"\xE6\x97", {R, R}},                // cut short at the end
      {"\xC3x", {R, U'x'}},                // continuation missing
      {"\xC0\x80", {R, R}},                // overlong
      {"\xED\xA0\x80", {R, R, R}},         // surrogate
      {"\x80z", {R, U'z'}},                // stray continuation
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8::Decode(c.bytes), c.expected);
}

TEST(FontChainTest, RunsUseTheFirstFaceWithTheGlyphAndStayPut) {
  // Face 0: Latin; face 1: CJK and Latin; face 2: Thai; nothing has U+2603.
  auto provides = [](int face, char32_t c) {
    bool latin = c < 0x250;
    bool cjk = c >= 0x3000 && c < 0xA000;
    bool thai = c >= 0x0E00 && c < 0x0E80;
    return (face == 0 && latin) || (face == 1 && (cjk || latin)) || (face == 2 && (thai || c == ' '));
  };
  auto runs = FontChain::Split(Utf8::Decode("Go 日本 ok ไทย x\u2603"), 3, provides);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].face, 0);
  EXPECT_EQ(Utf8::Encode(runs[0].text), "Go ");
  EXPECT_EQ(runs[1].face, 1);
  EXPECT_EQ(Utf8::Encode(runs[1].text), "日本 ok ");  // Latin stays in the CJK run: it has it
  EXPECT_EQ(runs[2].face, 2);
  EXPECT_EQ(Utf8::Encode(runs[2].text), "ไทย ");
  EXPECT_EQ(runs[3].face, 0);
  EXPECT_EQ(runs[4].face, -1);  // no face: reported so the caller can log it
}

TEST(FontChainTest, TheDefaultChainCoversLatinCjkAndThai) {
  const auto& chain = FontChain::Default();
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[2].script, "Thai");
  for (const FontFace& face : chain) EXPECT_FALSE(face.paths.empty()) << face.name;
}

}  // namespace
}  // namespace platform::render
