#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include "platform/render/utf8.h"

namespace platform::render {
namespace {

// Every character is half the font size wide; lines are the size tall, the baseline at 0.8.
TextMetrics FakeMeasure(const std::string& text, int size) {
  float n = static_cast<float>(Utf8::Decode(text).size());
  return {n * size * 0.5f, static_cast<float>(size), size * 0.8f};
}

std::vector<PlacedText> Lay(const std::vector<StyledText>& runs, TextLayout::Options options) {
  return TextLayout::Layout(runs, options, FakeMeasure);
}

TEST(TextLayoutTest, WrapsAtSpacesAndDropsTheSpaceAtTheBreak) {
  TextLayout::Options o;
  o.boxWidth = 100;  // 10 characters at size 20
  o.boxHeight = 100;
  o.horizontal = TextLayout::Align::Start;
  o.vertical = TextLayout::Align::Start;
  auto pieces = Lay({{"Collect coins today", 20, 0}}, o);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text, "Collect");
  EXPECT_EQ(pieces[1].text, "coins");
  EXPECT_EQ(pieces[2].text, "today");
  EXPECT_FLOAT_EQ(pieces[1].x, 0);
  EXPECT_FLOAT_EQ(pieces[1].y, 20);
  EXPECT_FLOAT_EQ(pieces[2].y, 40);
}

TEST(TextLayoutTest, AlignsLinesAndTheBlock) {
  struct Case {
    TextLayout::Align h, v;
    float x, y;
  };
  const Case cases[] = {
      {TextLayout::Align::Start, TextLayout::Align::Start, 0, 0},
      {TextLayout::Align::Center, TextLayout::Align::Center, 40, 40},
      {TextLayout::Align::End, TextLayout::Align::End, 80, 80},
  };
  for (const Case& c : cases) {
    TextLayout::Options o;
    o.boxWidth = 100, o.boxHeight = 100, o.horizontal = c.h, o.vertical = c.v;
    auto pieces = Lay({{"ab", 20, 0}}, o);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FLOAT_EQ(pieces[0].x, c.x);
    EXPECT_FLOAT_EQ(pieces[0].y, c.y);
  }
}

TEST(TextLayoutTest, StyledRunsShareALineAndItsBaseline) {
  TextLayout::Options o;
  o.horizontal = TextLayout::Align::Start, o.vertical = TextLayout::Align::Start;
  auto pieces = Lay({{"Win ", 20, 0}, {"$5", 40, 1}, {" now", 20, 0}}, o);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].text, "$5");
  EXPECT_EQ(pieces[1].style, 1);
  EXPECT_FLOAT_EQ(pieces[1].x, 40);  // "Win " is 4 x 10
  EXPECT_FLOAT_EQ(pieces[2].x, 80);
  // Baselines agree: top + ascent is the same for the small and the large run.
  EXPECT_FLOAT_EQ(pieces[0].y + 16, pieces[1].y + 32);
}

TEST(TextLayoutTest, NewlinesCjkAndOverlongWordsBreak) {
  TextLayout::Options o;
  o.boxWidth = 40, o.boxHeight = 200;  // 4 characters at size 20
  o.horizontal = TextLayout::Align::Start, o.vertical = TextLayout::Align::Start;
  auto cjk = Lay({{"日本語の文字", 20, 0}}, o);
  ASSERT_EQ(cjk.size(), 2u);
  EXPECT_EQ(cjk[0].text, "日本語の");
  EXPECT_EQ(cjk[1].text, "文字");

  auto longWord = Lay({{"abcdefghij", 20, 0}}, o);
  ASSERT_EQ(longWord.size(), 3u);
  EXPECT_EQ(longWord[0].text, "abcd");
  EXPECT_EQ(longWord[2].text, "ij");

  auto lines = Lay({{"a\n\nb", 20, 0}}, o);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[1].y, 40);  // the empty line keeps its height

  o.wrap = false;
  EXPECT_EQ(Lay({{"Collect coins today", 20, 0}}, o).size(), 1u);
}

TEST(TextLayoutTest, ThaiMarksStayWithTheirBaseWhenAWordIsCut) {
  TextLayout::Options o;
  o.boxWidth = 30, o.boxHeight = 200;  // 3 code points at size 20
  o.horizontal = TextLayout::Align::Start, o.vertical = TextLayout::Align::Start;
  // "ที่" = base + two marks: the marks must not start a line.
  for (const PlacedText& p : Lay({{"ประเทศไทยที่", 20, 0}}, o)) {
    char32_t first = Utf8::Decode(p.text).front();
    EXPECT_FALSE(first == 0x0E35 || first == 0x0E48) << p.text;
  }
}

}  // namespace
}  // namespace platform::render
