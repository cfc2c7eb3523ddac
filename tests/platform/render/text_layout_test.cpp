#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include "platform/render/utf8.h"

namespace platform::render {
namespace {

// Every code point is half the font size wide; lines are the size tall, the baseline at 0.8.
TextMetrics FakeMeasure(const std::string& text, int size, bool) {
  float n = static_cast<float>(Utf8::Decode(text).size());
  return {n * size * 0.5f, static_cast<float>(size), size * 0.8f};
}

TextLayout::Options Box(float width, float height, TextLayout::Align h = TextLayout::Align::Start,
                        TextLayout::Align v = TextLayout::Align::Start) {
  TextLayout::Options o;
  o.boxWidth = width, o.boxHeight = height, o.horizontal = h, o.vertical = v;
  return o;
}

LaidText Lay(const std::vector<StyledText>& runs, const TextLayout::Options& options) {
  return TextLayout::Layout(runs, options, FakeMeasure);
}

LaidText Lay(const std::string& text, const TextLayout::Options& options, int size = 20) {
  return Lay(std::vector<StyledText>{{text, size, 0}}, options);
}

// Nothing is drawn outside the box.
void ExpectInside(const LaidText& laid, const TextLayout::Options& o, const std::string& what) {
  for (const PlacedText& p : laid.pieces) {
    EXPECT_GE(p.x, -0.01f) << what << ": " << p.text;
    EXPECT_LE(p.x + p.width, o.boxWidth + 0.51f) << what << ": " << p.text;
    EXPECT_GE(p.y, -0.01f) << what << ": " << p.text;
    EXPECT_LE(p.y + p.height, o.boxHeight + 0.51f) << what << ": " << p.text;
  }
}

TEST(TextLayoutTest, WrapsAtSpacesAndDropsTheSpaceAtTheBreak) {
  auto laid = Lay("Collect coins today", Box(100, 100));  // 10 characters a line at size 20
  ASSERT_EQ(laid.pieces.size(), 3u);
  EXPECT_EQ(laid.lines, (std::vector<std::string>{"Collect", "coins", "today"}));
  EXPECT_FLOAT_EQ(laid.pieces[1].x, 0);
  EXPECT_FLOAT_EQ(laid.pieces[1].y, 20);
  EXPECT_FLOAT_EQ(laid.pieces[2].y, 40);
  EXPECT_TRUE(laid.fits);
  EXPECT_FLOAT_EQ(laid.scale, 1);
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
    auto laid = Lay("ab", Box(100, 100, c.h, c.v));
    ASSERT_EQ(laid.pieces.size(), 1u);
    EXPECT_FLOAT_EQ(laid.pieces[0].x, c.x);
    EXPECT_FLOAT_EQ(laid.pieces[0].y, c.y);
  }
}

TEST(TextLayoutTest, StyledRunsShareALineAndItsBaseline) {
  TextLayout::Options o;
  o.horizontal = TextLayout::Align::Start, o.vertical = TextLayout::Align::Start;
  auto pieces = Lay({{"Win ", 20, 0}, {"$5", 40, 1}, {" now", 20, 0}}, o).pieces;
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].text, "$5");
  EXPECT_EQ(pieces[1].style, 1);
  EXPECT_FLOAT_EQ(pieces[1].x, 40);  // "Win " is 4 x 10
  EXPECT_FLOAT_EQ(pieces[2].x, 80);
  // Baselines agree: top + ascent is the same for the small and the large run.
  EXPECT_FLOAT_EQ(pieces[0].y + 16, pieces[1].y + 32);
}

TEST(TextLayoutTest, LinesStartOnlyWhereTheScriptAllows) {
  struct Case {
    const char* text;
    float width;  // box width, 10 per code point
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"日本語の文字", 40, {"日本語の", "文字"}},      // between any two CJK characters
      {"日本語。文字", 30, {"日本", "語。文", "字"}},  // but no line starts with "。"
      {"ประเทศไทย", 60, {"ประเทศ", "ไทย"}},            // between Thai words
      {"ขอบคุณมาก", 60, {"ขอบคุณ", "มาก"}},
      {"대한민국 만세", 50, {"대한민국", "만세"}},    // Korean at spaces only
      {"Level <x>7</x>", 60, {"Level", "<x>7</x>"}},  // a tag is no place to break (one run here)
      {"a\n\nb", 100, {"a", "", "b"}},                // an empty line stays
      {"Skip\u00A0ads,\u00A0lose", 200, {"Skip\u00A0ads,\u00A0lose"}},  // no-break spaces
  };
  for (const Case& c : cases) {
    auto laid = Lay(c.text, Box(c.width, 400));
    EXPECT_EQ(laid.lines, c.lines) << c.text;
    EXPECT_TRUE(laid.fits) << c.text;
  }
  auto empty = Lay("a\n\nb", Box(100, 400));
  ASSERT_EQ(empty.pieces.size(), 2u);
  EXPECT_FLOAT_EQ(empty.pieces[1].y, 40);  // the empty line keeps its height

  TextLayout::Options oneLine = Box(100, 400);
  oneLine.wrap = false;
  oneLine.minScale = 1;
  EXPECT_EQ(Lay("Collect coins today", oneLine).lines.size(), 1u);
}

TEST(TextLayoutTest, AWordTooWideForTheBoxShrinksTheTextInsteadOfBeingSplit) {
  struct Case {
    const char* text;
    float width, height;
    std::vector<std::string> lines;
    int size;  // from 20
  };
  const Case cases[] = {
      {"Recommencer", 100, 40, {"Recommencer"}, 18},             // 11 x 9 = 99
      {"Chơi lại từ đầu", 100, 20, {"Chơi lại từ đầu"}, 13},     // one line tall: 15 x 6.5 = 97.5
      {"Chơi lại từ đầu", 100, 40, {"Chơi lại", "từ đầu"}, 20},  // two lines fit
      {"ประเทศไทย", 50, 40, {"ประเทศ", "ไทย"}, 16},              // 6 x 8 = 48
  };
  for (const Case& c : cases) {
    const TextLayout::Options o = Box(c.width, c.height, TextLayout::Align::Center,
                                      TextLayout::Align::Center);
    auto laid = Lay(c.text, o);
    EXPECT_EQ(laid.lines, c.lines) << c.text;
    ASSERT_FALSE(laid.pieces.empty());
    EXPECT_EQ(laid.pieces[0].size, c.size) << c.text;
    EXPECT_FLOAT_EQ(laid.scale, c.size / 20.0f) << c.text;
    EXPECT_TRUE(laid.fits) << c.text;
    ExpectInside(laid, o, c.text);
  }
  // Every run shrinks by the same factor: "$50000" on its own line fits at 33 (6 x 16.5 = 99).
  TextLayout::Options o = Box(100, 100);
  auto mixed = Lay({{"Win ", 20, 0}, {"$50000", 40, 1}}, o);
  EXPECT_EQ(mixed.lines, (std::vector<std::string>{"Win", "$50000"}));
  ASSERT_EQ(mixed.pieces.size(), 2u);
  EXPECT_EQ(mixed.pieces[0].size, 17);
  EXPECT_EQ(mixed.pieces[1].size, 33);
  ExpectInside(mixed, o, "mixed sizes");
}

TEST(TextLayoutTest, BelowTheFloorTheTextIsCutWithAnEllipsisInsideTheBox) {
  TextLayout::Options o = Box(30, 40);  // at the floor (size 10) 6 code points a line, 4 lines
  auto wide = Lay("Deutschland", o);
  EXPECT_FALSE(wide.fits);
  EXPECT_FLOAT_EQ(wide.scale, 0.5f);
  EXPECT_EQ(wide.lines, std::vector<std::string>{"Deuts…"});
  ExpectInside(wide, o, "wide");

  o = Box(100, 10);  // one line of 20 characters at the floor
  auto tall = Lay("one two three four five six seven eight nine ten", o);
  EXPECT_FALSE(tall.fits);
  ASSERT_EQ(tall.lines.size(), 1u);
  EXPECT_EQ(tall.lines[0], "one two three four…");
  ExpectInside(tall, o, "tall");

  // Marks stay with their base when a word is cut.
  o = Box(20, 10);
  auto thai = Lay("ที่นี่", o);
  ASSERT_EQ(thai.lines.size(), 1u);
  EXPECT_EQ(thai.lines[0], "ที่…");
}

// Arabic lines: pieces are given left to right, each right-to-left piece in reading order.
struct Shown {
  std::string text;
  bool rtl;
  float x;
};

std::vector<Shown> Visual(const LaidText& laid) {
  std::vector<Shown> out;
  for (const PlacedText& p : laid.pieces) out.push_back({p.text, p.rtl, p.x});
  return out;
}

std::string Describe(const std::vector<Shown>& shown) {
  std::string out;
  for (const Shown& s : shown) out += "[" + s.text + (s.rtl ? " rtl @" : " @") + std::to_string(s.x) + "] ";
  return out;
}

TEST(TextLayoutTest, ArabicReadsRightToLeftAndKeepsNumbersAndLatinWordsInTheirOrder) {
  struct Case {
    const char* text;
    std::vector<Shown> shown;  // left to right on screen
  };
  // Box 300 wide, aligned to the start: right-to-left lines hang from the right edge.
  const Case cases[] = {
      // "the price 30 dollars": the number stays "30", the words read from the right.
      {"السعر 30 دولار", {{" دولار", true, 160}, {"30", false, 220}, {"السعر ", true, 240}}},
      // A Latin name inside an Arabic line keeps its own word order.
      {"حمل Merge Cubes الآن", {{" الآن", true, 100}, {"Merge Cubes", false, 150}, {"حمل ", true, 260}}},
      // "level 12 of 40": two numbers, the first one read stays rightmost.
      {"المستوى 12 من 40",
       {{"40", false, 140}, {" من ", true, 160}, {"12", false, 200}, {"المستوى ", true, 220}}},
      // A decimal number stays whole.
      {"السعر 12.5", {{"12.5", false, 200}, {"السعر ", true, 240}}},
      // A Latin line with an Arabic word: left-aligned, the Arabic word in one right-to-left piece.
      {"Play العب now", {{"Play ", false, 0}, {"العب", true, 50}, {" now", false, 90}}},
  };
  for (const Case& c : cases) {
    auto shown = Visual(Lay(c.text, Box(300, 100)));
    ASSERT_EQ(shown.size(), c.shown.size()) << c.text << ": " << Describe(shown);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.shown[i].text) << c.text << " piece " << i;
      EXPECT_EQ(shown[i].rtl, c.shown[i].rtl) << c.text << " piece " << i;
      EXPECT_FLOAT_EQ(shown[i].x, c.shown[i].x) << c.text << " piece " << i;
    }
  }
}

TEST(TextLayoutTest, AnArabicParagraphWrapsInReadingOrderAndAlignsToTheRight) {
  // "one two three": the first line holds the first two words, both lines end at the right edge.
  auto laid = Lay("واحد اثنان ثلاثة", Box(120, 100));
  EXPECT_EQ(laid.lines, (std::vector<std::string>{"واحد اثنان", "ثلاثة"}));
  ASSERT_EQ(laid.pieces.size(), 2u);
  EXPECT_TRUE(laid.pieces[0].rtl);
  EXPECT_FLOAT_EQ(laid.pieces[0].x + laid.pieces[0].width, 120);
  EXPECT_FLOAT_EQ(laid.pieces[1].x + laid.pieces[1].width, 120);
  // End alignment is the left edge for it; centred stays centred.
  EXPECT_FLOAT_EQ(Lay("ثلاثة", Box(120, 100, TextLayout::Align::End)).pieces[0].x, 0);
  EXPECT_FLOAT_EQ(Lay("ثلاثة", Box(120, 100, TextLayout::Align::Center)).pieces[0].x, 35);
}

}  // namespace
}  // namespace platform::render
