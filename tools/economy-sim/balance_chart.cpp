/*
 * Draws two panels, one above the other, on a single canvas and writes it as a PNG. A panel picks
 * its own scales from its data, maps minutes and amounts to pixels, and paints grid and labels
 * first, then axes, band and lines, because later fills cover earlier ones. The same panel code
 * serves both balances; a function passed in picks the one to read from each minute.
 */
#include "balance_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/render/canvas.h"
#include "platform/render/png_writer.h"
#include "platform/render/stroke_font.h"

namespace economysim {
namespace {

using platform::render::Box;
using platform::render::Canvas;
using platform::render::Color;
using platform::render::Point;
using platform::render::Shape;
using platform::render::StrokeFont;

constexpr int kWidth = 1000;
constexpr int kPanelHeight = 360;
constexpr float kLeft = 110, kRight = 30, kTop = 30, kBottom = 60;
constexpr float kLabelHeight = 18;
const Color kInk = Color::Hex(0x33383f);
const Color kGrid = Color::Hex(0xd9dde2);

// A step of 1, 2 or 5 times a power of ten that splits `range` into about `parts`.
double NiceStep(double range, int parts) {
  // Written as a negation so that NaN is caught along with zero and negative ranges, for which the
  // logarithm below has no use.
  if (!(range > 0)) return 1;
  // For a range of 37 in 5 parts rough is 7.4 and power 1; 1, 2 and 5 are too small, so the step
  // is 10. Rounding up keeps the number of parts from exceeding the request.
  const double rough = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// The stroke font has no point: the decimal point is a dot between two labels.
void Label(Canvas& canvas, const std::string& text, float right, float cy) {
  // Characters get cells of equal width, so the start is found by counting back from the right
  // edge.
  const float advance = kLabelHeight * 0.62f;
  float x = right - advance * static_cast<float>(text.size());
  for (char c : text) {
    if (c == '.')
      canvas.Fill(Shape::Circle(x + advance * 0.5f, cy + kLabelHeight * 0.42f, kLabelHeight * 0.1f), kInk);
    else
      canvas.Fill(StrokeFont::Label(std::string(1, c), x + advance * 0.5f, cy, kLabelHeight, advance), kInk);
    x += advance;
  }
}

std::string Tick(double value, double step) {
  char text[32];
  // Just enough decimals to tell steps apart: 0.5 needs 1, 0.05 gives ceil(1.30) = 2. The 1e-9
  // keeps rounding noise from turning the 1 of step 0.1 into 2.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Panel(Canvas& canvas, const std::vector<MinuteStats>& minutes, float top,
           const std::function<const Stats&(const MinuteStats&)>& of, Color color) {
  const Box plot{kLeft, top + kTop, kWidth - kRight, top + kPanelHeight - kBottom};
  // Relies on the minutes being in rising order. The floor of 1 prevents a division by zero in x()
  // when the only sample is at minute 0.
  const double maxMinute = minutes.empty() ? 1 : std::max(1, minutes.back().minute);
  double maxValue = 0;
  // The 90th percentile is the highest line drawn, so it bounds the others too.
  for (const MinuteStats& m : minutes) maxValue = std::max(maxValue, of(m).p90);
  const double yStep = NiceStep(maxValue > 0 ? maxValue : 1, 5);
  // Rounds up to a whole step: 37 with step 10 gives 40. If every amount is 0, one step remains
  // and y() has something to divide by.
  const double yMax = std::max(yStep, std::ceil(maxValue / yStep) * yStep);
  const auto x = [&](double minute) {
    return plot.x0 + static_cast<float>(minute / maxMinute) * (plot.x1 - plot.x0);
  };
  const auto y = [&](double value) {
    // Pixel rows count downwards, so larger amounts are subtracted from the bottom edge.
    return plot.y1 - static_cast<float>(value / yMax) * (plot.y1 - plot.y0);
  };

  // The small slack keeps the top line when repeated addition lands slightly above yMax.
  for (double v = 0; v <= yMax + yStep * 1e-6; v += yStep) {
    canvas.Fill(Shape::Strokes({{{plot.x0, y(v)}, {plot.x1, y(v)}}}, 0.75f), kGrid);
    Label(canvas, "$" + Tick(v, yStep), plot.x0 - 12, y(v) - kLabelHeight * 0.5f);
  }
  const double xStep = NiceStep(maxMinute, 6);
  for (double m = 0; m <= maxMinute + 1e-6; m += xStep) {
    canvas.Fill(Shape::Strokes({{{x(m), plot.y0}, {x(m), plot.y1}}}, 0.75f), kGrid);
    const std::string text = Tick(m, xStep);
    // Label aligns to the right; adding half the text's width (0.31 is half of 0.62) centres it
    // under its grid line.
    Label(canvas, text, x(m) + kLabelHeight * 0.31f * static_cast<float>(text.size()), plot.y1 + 12);
  }
  canvas.Fill(Shape::Strokes({{{plot.x0, plot.y0}, {plot.x0, plot.y1}, {plot.x1, plot.y1}}}, 1.2f), kInk);
  if (minutes.empty()) return;

  // Each minute's piece on its own: a shape's cost grows with its bounding box.
  for (size_t i = 1; i < minutes.size(); ++i) {
    const MinuteStats& a = minutes[i - 1];
    const MinuteStats& b = minutes[i];
    // Runs along the upper edge and back along the lower one, so the outline doesn't cross itself.
    canvas.Fill(Shape::Polygon({{x(a.minute), y(of(a).p90)},
                                {x(b.minute), y(of(b).p90)},
                                {x(b.minute), y(of(b).p10)},
                                {x(a.minute), y(of(a).p10)}}),
                color.WithAlpha(0.18f));
  }
  // A second pass, so that no later piece of the band tints a line already drawn.
  for (size_t i = 1; i < minutes.size(); ++i) {
    const MinuteStats& a = minutes[i - 1];
    const MinuteStats& b = minutes[i];
    const auto segment = [&](double from, double to) {
      return std::vector<Point>{{x(a.minute), y(from)}, {x(b.minute), y(to)}};
    };
    canvas.Fill(Shape::Strokes({segment(of(a).p10, of(b).p10), segment(of(a).p90, of(b).p90)}, 1.0f),
                color.WithAlpha(0.8f));
    canvas.Fill(Shape::Strokes({segment(of(a).p50, of(b).p50)}, 2.2f), color);
  }
}

}  // namespace

bool WriteBalanceChart(const std::vector<MinuteStats>& minutes, const std::string& path) {
  Canvas canvas(kWidth, 2 * kPanelHeight);
  canvas.Fill(Shape::RoundedRect({0, 0, kWidth, 2 * kPanelHeight}, 0), Color::Hex(0xfbfbfc));
  // The lambdas spell out their reference return type; without it they would return a copy and the
  // reference passed on by std::function would dangle.
  Panel(
      canvas, minutes, 0, [](const MinuteStats& m) -> const Stats& { return m.usd; }, Color::Hex(0x1f9d55));
  Panel(
      canvas, minutes, kPanelHeight, [](const MinuteStats& m) -> const Stats& { return m.amazon; },
      Color::Hex(0xe08a00));
  return platform::render::PngWriter::Write(canvas.ToImage(), path);
}

}  // namespace economysim
