#include "platform/render/text_layout.h"

#include <algorithm>

#include "platform/render/utf8.h"

namespace platform::render {
namespace {

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x30FF);
}

// Marks that draw on the previous character and never start a line.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E);
}

struct Token {
  std::u32string text;
  int run = 0;
  bool newline = false;
  bool space = false;  // a trailing space token: may hang past the line end
};

// Words (with their trailing space as its own token), single CJK characters and newlines.
std::vector<Token> Tokenize(const std::vector<StyledText>& runs) {
  std::vector<Token> tokens;
  for (size_t r = 0; r < runs.size(); ++r) {
    std::u32string word;
    auto flush = [&] {
      if (!word.empty()) tokens.push_back({std::move(word), static_cast<int>(r)});
      word.clear();
    };
    for (char32_t c : Utf8::Decode(runs[r].text)) {
      if (c == '\n') {
        flush();
        tokens.push_back({{}, static_cast<int>(r), true});
      } else if (c == ' ') {
        flush();
        tokens.push_back({U" ", static_cast<int>(r), false, true});
      } else if (IsCjk(c)) {
        flush();
        word.push_back(c);
        flush();
      } else {
        word.push_back(c);
      }
    }
    flush();
  }
  return tokens;
}

struct Piece {
  std::u32string text;
  int run;
  bool space;
};

}  // namespace

std::vector<PlacedText> TextLayout::Layout(const std::vector<StyledText>& runs, const Options& options,
                                           const Measure& measure) {
  const bool wrap = options.wrap && options.boxWidth > 0;
  auto widthOf = [&](const std::u32string& text, int run) {
    return measure(Utf8::Encode(text), runs[static_cast<size_t>(run)].size).width;
  };

  // 1. Break into lines of pieces.
  std::vector<std::vector<Piece>> lines(1);
  float lineWidth = 0;
  auto newLine = [&] {
    lines.emplace_back();
    lineWidth = 0;
  };
  for (Token& token : Tokenize(runs)) {
    if (token.newline) {
      newLine();
      continue;
    }
    float w = widthOf(token.text, token.run);
    if (wrap && !token.space && lineWidth > 0 && lineWidth + w > options.boxWidth) newLine();
    if (wrap && !token.space && w > options.boxWidth) {
      // A word wider than the box: cut it between characters, keeping marks with their base.
      std::u32string part;
      for (char32_t c : token.text) {
        std::u32string longer = part + c;
        if (!part.empty() && !IsCombining(c) && lineWidth + widthOf(longer, token.run) > options.boxWidth) {
          lines.back().push_back({part, token.run, false});
          newLine();
          part.clear();
        }
        part.push_back(c);
      }
      token.text = part;
      w = widthOf(part, token.run);
    }
    if (token.space && wrap && lines.size() > 1 && lines.back().empty()) continue;  // no space opens a wrapped line
    lines.back().push_back({token.text, token.run, token.space});
    lineWidth += w;
  }

  // 2. Merge neighbours of the same run, drop spaces that end a line, measure.
  struct Line {
    std::vector<PlacedText> pieces;
    float width = 0, height = 0, ascent = 0;
  };
  std::vector<Line> laid;
  for (auto& pieces : lines) {
    while (!pieces.empty() && pieces.back().space) pieces.pop_back();
    Line line;
    std::vector<std::pair<std::u32string, int>> merged;
    for (const Piece& p : pieces) {
      if (!merged.empty() && merged.back().second == p.run) merged.back().first += p.text;
      else merged.push_back({p.text, p.run});
    }
    for (auto& [text, run] : merged) {
      const StyledText& style = runs[static_cast<size_t>(run)];
      std::string utf8 = Utf8::Encode(text);
      TextMetrics m = measure(utf8, style.size);
      line.pieces.push_back({utf8, style.size, style.style, line.width, 0, m.width, m.height});
      line.width += m.width;
      line.height = std::max(line.height, m.height);
      line.ascent = std::max(line.ascent, m.ascent);
      // Remember each piece's own ascent in y until the baseline is known.
      line.pieces.back().y = m.ascent;
    }
    if (merged.empty()) {
      // An empty line is as tall as the text around it.
      int size = runs.empty() ? 0 : runs.front().size;
      TextMetrics m = measure(" ", size);
      line.height = m.height;
      line.ascent = m.ascent;
    }
    laid.push_back(std::move(line));
  }

  // 3. Align.
  float total = 0;
  for (size_t i = 0; i < laid.size(); ++i) total += laid[i].height * (i + 1 < laid.size() ? options.lineSpacing : 1);
  auto offset = [](Align align, float box, float used) {
    if (box <= 0) return 0.0f;
    switch (align) {
      case Align::Start: return 0.0f;
      case Align::Center: return (box - used) * 0.5f;
      case Align::End: return box - used;
    }
    return 0.0f;
  };
  std::vector<PlacedText> out;
  float top = offset(options.vertical, options.boxHeight, total);
  for (Line& line : laid) {
    float left = offset(options.horizontal, options.boxWidth, line.width);
    for (PlacedText& piece : line.pieces) {
      piece.x += left;
      piece.y = top + (line.ascent - piece.y);
      out.push_back(std::move(piece));
    }
    top += line.height * options.lineSpacing;
  }
  return out;
}

}  // namespace platform::render
