/*
 * Breaks styled runs into lines, shrinks them until they fit a box and places the pieces. Source
 * decodes the runs once into cells with bidirectional levels and break positions, none of which
 * depend on size. A Pass then works on that Source at one scale: Break fills the lines, Place
 * orders and measures their pieces, Fits judges the result. Layout repeats this at smaller scales,
 * lets Cut shorten what is too big at the floor, and last moves the pieces from line to box
 * coordinates.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/bidi_text.h"
#include "platform/render/line_break.h"
#include "platform/render/utf8.h"

namespace platform::render {
namespace {

constexpr char32_t kEllipsis = 0x2026;
// Break, Fits and Cut all add the same slack; with different ones, a line Break accepts could fail
// Fits and shrink the text for nothing.
constexpr float kSlack = 0.5f;  // measuring rounds to whole pixels

// Marks that draw on the previous character: a cut never separates them from it.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0E31 ||
         (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

// One code point, the index of its run in the caller's vector, and its bidirectional level; an odd
// level reads right to left.
struct Cell {
  char32_t c;
  int run;
  uint8_t level;
};

// A half-open range that may be empty: "a\n\nb" gives [0,1), [2,2) and [3,4), and a trailing '\n'
// adds an empty paragraph at the end.
struct Paragraph {
  size_t begin, end;  // cells, the '\n' excluded
  bool rtl;
};

// The runs as one string of cells with their bidirectional levels, cut into paragraphs at '\n'.
struct Source {
  std::vector<Cell> cells;
  std::vector<bool> lineStart;
  std::vector<Paragraph> paragraphs;

  explicit Source(const std::vector<StyledText>& runs) {
    std::u32string all;
    for (size_t r = 0; r < runs.size(); ++r)
      for (char32_t c : Utf8::Decode(runs[r].text)) {
        all.push_back(c);
        cells.push_back({c, static_cast<int>(r), 0});
      }
    lineStart = LineBreak::Opportunities(all);
    for (size_t begin = 0;;) {
      size_t end = all.find(U'\n', begin);
      if (end == std::u32string::npos) end = all.size();
      BidiText::Paragraph bidi = BidiText::Levels(std::u32string_view(all).substr(begin, end - begin));
      for (size_t i = begin; i < end; ++i) cells[i].level = bidi.levels[i - begin];
      paragraphs.push_back({begin, end, bidi.rtl});
      if (end == all.size()) break;
      begin = end + 1;
    }
  }
};

struct Line {
  Line(std::vector<Cell> cells_, bool rtl_) : cells(std::move(cells_)), rtl(rtl_) {}
  std::vector<Cell> cells;
  bool rtl = false;
  std::vector<PlacedText> pieces;  // left to right, x from the line's start
  float width = 0, height = 0, ascent = 0;
};

class Pass {
 public:
  Pass(const std::vector<StyledText>& runs, const TextLayout::Options& options,
       const TextLayout::Measure& measure, float scale)
      : _runs(runs), _options(options), _measure(measure) {
    for (const StyledText& run : runs)
      _sizes.push_back(std::max(1, static_cast<int>(std::lround(run.size * scale))));
  }

  std::vector<Line> Break(const Source& source) const {
    std::vector<Line> lines;
    const bool wrap = _options.wrap && _options.boxWidth > 0;
    for (const Paragraph& p : source.paragraphs) {
      // Every paragraph opens a line even when it has no cells, so a blank line in the text keeps
      // its height.
      lines.emplace_back(std::vector<Cell>{}, p.rtl);
      float width = 0;
      for (size_t i = p.begin; i < p.end;) {
        // A word and the spaces after it, up to the next place a line may start.
        size_t end = i + 1;
        while (end < p.end && !source.lineStart[end]) ++end;
        size_t spaces = end;
        while (spaces > i && LineBreak::IsSpace(source.cells[spaces - 1].c)) --spaces;
        const std::vector<Cell> word(source.cells.begin() + static_cast<std::ptrdiff_t>(i),
                                     source.cells.begin() + static_cast<std::ptrdiff_t>(spaces));
        const std::vector<Cell> gap(source.cells.begin() + static_cast<std::ptrdiff_t>(spaces),
                                    source.cells.begin() + static_cast<std::ptrdiff_t>(end));
        const float wordWidth = Width(word);
        // The spaces after a word do not count against the box: with a width of 100 and 60 used, a
        // word of 40 stays even if its gap runs over. A word on an empty line stays whatever its
        // width, and it is left to Fits to refuse it.
        if (wrap && !lines.back().cells.empty() && width + wordWidth > _options.boxWidth + kSlack) {
          lines.emplace_back(std::vector<Cell>{}, p.rtl);
          width = 0;
        }
        Line& line = lines.back();
        line.cells.insert(line.cells.end(), word.begin(), word.end());
        line.cells.insert(line.cells.end(), gap.begin(), gap.end());
        width += wordWidth + Width(gap);
        i = end;
      }
    }
    for (Line& line : lines) {
      while (!line.cells.empty() && LineBreak::IsSpace(line.cells.back().c)) line.cells.pop_back();
      Place(line);
    }
    return lines;
  }

  // Pieces of one run and one level, in visual order, measured.
  void Place(Line& line) const {
    line.pieces.clear();
    line.width = line.height = line.ascent = 0;
    std::vector<PlacedText> logical;
    std::vector<uint8_t> levels;
    for (const Cell& cell : line.cells) {
      // Until the visual order is known, style holds the run's index, not the caller's tag: two
      // runs with equal tags may differ in size and must stay separate pieces.
      if (logical.empty() || cell.run != logical.back().style || cell.level != levels.back()) {
        logical.push_back({});
        logical.back().style = cell.run;
        levels.push_back(cell.level);
      }
      Utf8::Append(logical.back().text, cell.c);
    }
    for (size_t index : BidiText::VisualOrder(levels)) {
      PlacedText piece = std::move(logical[index]);
      const int run = piece.style;
      piece.size = _sizes[static_cast<size_t>(run)];
      piece.style = _runs[static_cast<size_t>(run)].style;
      piece.rtl = levels[index] % 2 == 1;
      TextMetrics m = _measure(piece.text, piece.size, piece.rtl);
      piece.x = line.width;
      piece.width = m.width;
      piece.height = m.height;
      piece.y = m.ascent;  // the piece's own ascent until the baseline is known
      line.width += m.width;
      line.height = std::max(line.height, m.height);
      line.ascent = std::max(line.ascent, m.ascent);
      line.pieces.push_back(std::move(piece));
    }
    if (line.pieces.empty()) {
      // An empty line is as tall as the text around it.
      TextMetrics m = _measure(" ", _sizes.empty() ? 0 : _sizes.front(), false);
      line.height = m.height;
      line.ascent = m.ascent;
    }
  }

  bool Fits(const std::vector<Line>& lines) const {
    if (_options.boxWidth > 0)
      for (const Line& line : lines)
        if (line.width > _options.boxWidth + kSlack) return false;
    return _options.boxHeight <= 0 || Height(lines) <= _options.boxHeight + kSlack;
  }

  float Height(const std::vector<Line>& lines) const {
    float total = 0;
    // Spacing counts between lines only: three lines of 20 at spacing 1.2 take 24 + 24 + 20 = 68.
    for (size_t i = 0; i < lines.size(); ++i)
      total += lines[i].height * (i + 1 < lines.size() ? _options.lineSpacing : 1);
    return total;
  }

  // Keeps the lines that fit the box's height and cuts what is still too wide, ending it with "…".
  void Cut(std::vector<Line>& lines) const {
    if (_runs.empty()) return;
    // The first line stays even when it alone is taller than the box. With a height of 50 and
    // lines of 20 at spacing 1, two lines (40) stay and a third (60) is dropped.
    size_t keep = 1;
    while (keep < lines.size() && _options.boxHeight > 0 &&
           Height(std::vector<Line>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(keep + 1))) <=
               _options.boxHeight + kSlack)
      ++keep;
    const bool dropped = keep < lines.size();
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(keep), lines.end());
    for (size_t i = 0; i < lines.size(); ++i) {
      Line& line = lines[i];
      const bool wide = _options.boxWidth > 0 && line.width > _options.boxWidth + kSlack;
      // The last line kept gets the ellipsis even if it is narrow enough, to show that lines after
      // it are gone.
      if (!wide && !(dropped && i + 1 == lines.size())) continue;
      // The level is that of the paragraph's direction, which puts the ellipsis at the reading
      // end: right in a left-to-right line, left in a right-to-left one.
      const Cell tail{kEllipsis, line.cells.empty() ? 0 : line.cells.back().run,
                      static_cast<uint8_t>(line.rtl ? 1 : 0)};
      std::vector<Cell> kept = line.cells;
      for (;;) {
        line.cells = kept;
        line.cells.push_back(tail);
        Place(line);
        // Ends at the latest with the ellipsis alone, which stays even if wider than the box.
        // "Hello you" is tried whole, then as "Hello yo…", "Hello y…" and "Hello…", the space
        // going with the letter.
        if (kept.empty() || _options.boxWidth <= 0 || line.width <= _options.boxWidth + kSlack) break;
        // One character less, with its marks and the spaces before it.
        while (!kept.empty() && IsCombining(kept.back().c)) kept.pop_back();
        if (!kept.empty()) kept.pop_back();
        while (!kept.empty() && LineBreak::IsSpace(kept.back().c)) kept.pop_back();
      }
    }
  }

 private:
  // The width of cells as drawn: each stretch of one run and one level measured as one piece.
  float Width(const std::vector<Cell>& cells) const {
    float width = 0;
    std::string piece;
    for (size_t i = 0; i < cells.size(); ++i) {
      Utf8::Append(piece, cells[i].c);
      if (i + 1 < cells.size() && cells[i + 1].run == cells[i].run && cells[i + 1].level == cells[i].level)
        continue;
      width += _measure(piece, _sizes[static_cast<size_t>(cells[i].run)], cells[i].level % 2 == 1).width;
      piece.clear();
    }
    return width;
  }

  const std::vector<StyledText>& _runs;
  const TextLayout::Options& _options;
  const TextLayout::Measure& _measure;
  std::vector<int> _sizes;
};

float Offset(TextLayout::Align align, float box, float used) {
  // With no box there is no room to share out. Otherwise a box of 100 with 60 used gives 0, 20 or
  // 40; content larger than the box gives a negative offset for Center and End.
  if (box <= 0) return 0;
  switch (align) {
    case TextLayout::Align::Start: return 0;
    case TextLayout::Align::Center: return (box - used) * 0.5f;
    case TextLayout::Align::End: return box - used;
  }
  return 0;
}

// Start and End follow the reading direction while Offset knows only sides, so a right-to-left
// line swaps them.
TextLayout::Align ForDirection(TextLayout::Align align, bool rtl) {
  if (!rtl || align == TextLayout::Align::Center) return align;
  return align == TextLayout::Align::Start ? TextLayout::Align::End : TextLayout::Align::Start;
}

}  // namespace

LaidText TextLayout::Layout(const std::vector<StyledText>& runs, const Options& options,
                            const Measure& measure) {
  LaidText out;
  const Source source(runs);
  int largest = 1;
  for (const StyledText& run : runs) largest = std::max(largest, run.size);
  const float floor = std::clamp(options.minScale, 0.0f, 1.0f);

  // Shrink a step at a time (about 5 % of the largest size, at least a pixel) until it fits.
  float scale = 1;
  std::vector<Line> lines;
  for (;;) {
    Pass pass(runs, options, measure, scale);
    lines = pass.Break(source);
    out.fits = pass.Fits(lines);
    if (out.fits || scale <= floor) {
      if (!out.fits) pass.Cut(lines);
      break;
    }
    // Stepping from the rounded pixel size lowers it by at least one each time, so the loop must
    // reach the floor: 40 goes to 38 (scale 0.95), then to 37.
    const int px = static_cast<int>(std::lround(largest * scale));
    scale = std::max(floor, static_cast<float>(px - std::max(1, px / 20)) / static_cast<float>(largest));
  }
  out.scale = scale;

  float total = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    total += lines[i].height * (i + 1 < lines.size() ? options.lineSpacing : 1);
  float top = Offset(options.vertical, options.boxHeight, total);
  for (Line& line : lines) {
    const float left = Offset(ForDirection(options.horizontal, line.rtl && !options.horizontalBySide),
                              options.boxWidth, line.width);
    std::string text;
    // Taken from the cells, which are in reading order, since the pieces are already in visual
    // order.
    for (const Cell& cell : line.cells) Utf8::Append(text, cell.c);
    out.lines.push_back(std::move(text));
    for (PlacedText& piece : line.pieces) {
      piece.x += left;
      // Until here y is the piece's own ascent: with top 10, a line ascent of 30 and a piece
      // ascent of 18, the piece starts at 22 and its baseline lies at 40.
      piece.y = top + (line.ascent - piece.y);
      out.pieces.push_back(std::move(piece));
    }
    top += line.height * options.lineSpacing;
  }
  return out;
}

}  // namespace platform::render
