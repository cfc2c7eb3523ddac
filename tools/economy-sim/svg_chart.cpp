/*
 * Turns series of low, middle and high figures into SVG text, built by appending elements to one
 * string stream. Both chart functions first find the largest value, let the axis helper round it
 * up to a whole number of steps, and then map values to drawing units with small lambdas. Axes
 * start at zero, so the figures are expected to be non-negative. Later elements paint over earlier
 * ones, which is why the grid goes in before the data. The closing tag is added last, when the
 * finished text is taken out.
 */
#include "svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "html.h"

namespace economysim {
namespace {

constexpr double kWidth = 800;
constexpr double kLeft = 78, kRight = 24, kTop = 44, kBottom = 56;
constexpr const char* kInk = "#33383f";
constexpr const char* kGrid = "#d9dde2";

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Prints just enough decimals to tell neighbouring ticks apart: step 20 gives none, 0.5 gives one,
// 0.05 gives two. The 1e-9 keeps a step such as 0.01 from gaining a decimal through rounding in
// log10.
std::string Tick(double value, double step) {
  char text[32];
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The axis' top: a whole number of steps at or above `max`.
struct Axis {
  double max = 1, step = 1;
};
// A max of 47 in 5 parts gives step 10 and top 50. With a max of 0 the step is taken from a range
// of 1 and the top is one step, 0.2, so the charts never divide by a zero axis length.
Axis AxisFor(double max, int parts) {
  Axis axis;
  axis.step = NiceStep(max > 0 ? max : 1, parts);
  axis.max = std::max(axis.step, std::ceil(max / axis.step - 1e-9) * axis.step);
  return axis;
}

class Svg {
 public:
  explicit Svg(double height) : _height(height) {
    _out << "<svg class=\"chart\" viewBox=\"0 0 " << Num(kWidth) << " " << Num(height)
         << "\" role=\"img\" xmlns=\"http://www.w3.org/2000/svg\">\n";
  }
  void Line(double x0, double y0, double x1, double y1, const char* color, double width) {
    _out << "<line x1=\"" << Num(x0) << "\" y1=\"" << Num(y0) << "\" x2=\"" << Num(x1) << "\" y2=\""
         << Num(y1) << "\" stroke=\"" << color << "\" stroke-width=\"" << Num(width) << "\"/>\n";
  }
  // The text is escaped here, so callers pass it raw. `extra` goes into the tag as it is and must
  // start with a space.
  void Text(double x, double y, const std::string& text, const char* anchor, int size = 13,
            const char* extra = "") {
    _out << "<text x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" font-size=\"" << size << "\" text-anchor=\""
         << anchor << "\" fill=\"" << kInk << "\"" << extra << ">" << redeemserver::Html::Escape(text)
         << "</text>\n";
  }
  void Rect(double x, double y, double w, double h, const std::string& color, double opacity) {
    _out << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"" << Num(std::max(w, 0.0))
         << "\" height=\"" << Num(h) << "\" fill=\"" << color << "\" fill-opacity=\"" << Num(opacity)
         << "\"/>\n";
  }
  void Circle(double x, double y, double r, const std::string& color) {
    _out << "<circle cx=\"" << Num(x) << "\" cy=\"" << Num(y) << "\" r=\"" << Num(r) << "\" fill=\"" << color
         << "\"/>\n";
  }
  void Path(const std::string& d, const std::string& fill, double fillOpacity, const std::string& stroke,
            double width) {
    _out << "<path d=\"" << d << "\" fill=\"" << fill << "\" fill-opacity=\"" << Num(fillOpacity)
         << "\" stroke=\"" << stroke << "\" stroke-width=\"" << Num(width) << "\"/>\n";
  }
  // Entries sit in one row that doesn't wrap. Their widths are estimated at 7.5 units per byte of
  // the label, since the text can't be measured here.
  void Legend(const std::vector<SeriesStyle>& styles) {
    double x = kLeft;
    for (const SeriesStyle& s : styles) {
      Rect(x, 14, 22, 12, s.color, 0.9);
      Text(x + 28, 25, s.label, "start");
      x += 40 + 7.5 * static_cast<double>(s.label.size());
    }
  }
  // Appends the closing tag to the stream, so call it once, after the last element.
  std::string Done() {
    _out << "</svg>\n";
    return _out.str();
  }
  double Height() const { return _height; }

 private:
  double _height;
  std::ostringstream _out;
};

}  // namespace

// Rounds range / parts up to 1, 2, 5 or 10 times a power of ten: 47 / 5 = 9.4 has power 1, exceeds
// 5 and gives 10. The negated test also catches NaN; `parts` must be positive.
double NiceStep(double range, int parts) {
  if (!(range > 0)) return 1;
  const double rough = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

std::string BandChart(const std::vector<BandSeries>& series, const std::string& xTitle,
                      const std::string& yTitle, const std::string& yPrefix) {
  double xMax = 0, yMax = 0;
  for (const BandSeries& s : series)
    for (const BandPoint& p : s.points) {
      // Only `hi` sets the scale, so `lo` and `mid` must not exceed it.
      xMax = std::max(xMax, p.x);
      yMax = std::max(yMax, p.hi);
    }
  const Axis xAxis = AxisFor(xMax, 6), yAxis = AxisFor(yMax, 5);
  Svg svg(380);
  const double x0 = kLeft, x1 = kWidth - kRight, y0 = kTop, y1 = svg.Height() - kBottom;
  const auto X = [&](double v) { return x0 + v / xAxis.max * (x1 - x0); };
  // SVG's y grows downwards, so zero lies at y1 and the axis top at y0.
  const auto Y = [&](double v) { return y1 - v / yAxis.max * (y1 - y0); };
  // The slack keeps the last tick when repeated additions of a step like 0.2 land just above the
  // top.
  for (double v = 0; v <= yAxis.max + yAxis.step * 1e-6; v += yAxis.step) {
    svg.Line(x0, Y(v), x1, Y(v), kGrid, 1);
    svg.Text(x0 - 8, Y(v) + 4, yPrefix + Tick(v, yAxis.step), "end");
  }
  for (double v = 0; v <= xAxis.max + xAxis.step * 1e-6; v += xAxis.step) {
    svg.Line(X(v), y0, X(v), y1, kGrid, 1);
    svg.Text(X(v), y1 + 18, Tick(v, xAxis.step), "middle");
  }
  svg.Line(x0, y0, x0, y1, kInk, 1.2);
  svg.Line(x0, y1, x1, y1, kInk, 1.2);
  svg.Text((x0 + x1) / 2, svg.Height() - 10, xTitle, "middle", 14);
  svg.Text(18, (y0 + y1) / 2, yTitle, "middle", 14,
           (" transform=\"rotate(-90 18 " + Num((y0 + y1) / 2) + ")\"").c_str());
  std::vector<SeriesStyle> styles;
  for (const BandSeries& s : series) {
    // Added before the empty check, so a series without points still appears in the legend.
    styles.push_back(s.style);
    if (s.points.empty()) continue;
    std::string band, median;
    // The outline runs forward along the high values, then back along the low ones, and Z closes
    // it; points out of x order would make it cross itself.
    for (const BandPoint& p : s.points)
      band += (band.empty() ? "M" : " L") + Num(X(p.x)) + "," + Num(Y(p.hi));
    for (auto it = s.points.rbegin(); it != s.points.rend(); ++it)
      band += " L" + Num(X(it->x)) + "," + Num(Y(it->lo));
    for (const BandPoint& p : s.points)
      median += (median.empty() ? "M" : " L") + Num(X(p.x)) + "," + Num(Y(p.mid));
    svg.Path(band + " Z", s.style.color, 0.18, "none", 0);
    svg.Path(median, "none", 0, s.style.color, 2.5);
  }
  svg.Legend(styles);
  return svg.Done();
}

std::string RangeChart(const std::vector<SeriesStyle>& styles, const std::vector<RangeRow>& rows,
                       const std::string& xTitle) {
  constexpr double kBar = 12, kGap = 4, kRowGap = 14, kLabelWidth = 190;
  double xMax = 0;
  for (const RangeRow& row : rows)
    for (const auto& v : row.values)
      if (v) xMax = std::max(xMax, v->hi);
  const Axis axis = AxisFor(xMax, 5);
  // Two styles give 2 * (12 + 4) + 14 = 46 units per row, so the chart grows with its rows and
  // bars keep their thickness.
  const double rowHeight = static_cast<double>(styles.size()) * (kBar + kGap) + kRowGap;
  Svg svg(kTop + static_cast<double>(rows.size()) * rowHeight + kBottom);
  // The right end stops 90 units short of the usual margin to leave room for the notes.
  const double x0 = kLeft + kLabelWidth - 60, x1 = kWidth - kRight - 90, y1 = svg.Height() - kBottom;
  const auto X = [&](double v) { return x0 + v / axis.max * (x1 - x0); };
  for (double v = 0; v <= axis.max + axis.step * 1e-6; v += axis.step) {
    svg.Line(X(v), kTop, X(v), y1, kGrid, 1);
    svg.Text(X(v), y1 + 18, Tick(v, axis.step), "middle");
  }
  svg.Line(x0, y1, x1, y1, kInk, 1.2);
  svg.Text((x0 + x1) / 2, svg.Height() - 10, xTitle, "middle", 14);
  double y = kTop;
  for (const RangeRow& row : rows) {
    svg.Text(x0 - 8, y + rowHeight / 2 - kRowGap / 2 + 4, row.category, "end");
    for (size_t i = 0; i < styles.size(); ++i) {
      const double top = y + static_cast<double>(i) * (kBar + kGap);
      // `values` may be shorter than `styles` or hold gaps; the slot then stays blank, so the
      // other bars keep their places.
      if (i < row.values.size() && row.values[i]) {
        const BandPoint& v = *row.values[i];
        svg.Rect(X(v.lo), top, X(v.hi) - X(v.lo), kBar, styles[i].color, 0.35);
        svg.Circle(X(v.mid), top + kBar / 2, 5, styles[i].color);
      }
      // Outside the check above, so a note is shown even where there is no bar.
      if (i < row.notes.size()) svg.Text(x1 + 6, top + kBar - 2, row.notes[i], "start", 12);
    }
    y += rowHeight;
  }
  svg.Legend(styles);
  return svg.Done();
}

}  // namespace economysim
