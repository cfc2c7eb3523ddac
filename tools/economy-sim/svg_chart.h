#pragma once
// The report's charts as SVG text, scaled to the page's width (a phone's as well as a laptop's):
// a band chart (a median line over its 10th-90th percentile band, one per document, against a
// continuous x) and a range chart (one row per category, a bar from the 10th to the 90th percentile
// with a mark at the middle figure, one bar per document). Axes carry their units, every chart its
// legend; what a chart shows is said by the caption the page puts under it.
#include <optional>
#include <string>
#include <vector>

namespace economysim {

// What one document adds to a chart: its name in the legend and its colour.
struct SeriesStyle {
  std::string label;
  std::string color;  // an SVG colour, "#rrggbb"
};

struct BandPoint {
  double x = 0;
  double lo = 0, mid = 0, hi = 0;
};

struct BandSeries {
  SeriesStyle style;
  std::vector<BandPoint> points;  // in order of x
};

// `xUnit` and `yUnit` end the axis titles ("minutes of play", "US$"); `yPrefix` goes before each
// tick of the y axis ("$").
std::string BandChart(const std::vector<BandSeries>& series, const std::string& xTitle,
                      const std::string& yTitle, const std::string& yPrefix);

struct RangeRow {
  std::string category;
  // One per series, in the order of the styles; none where the document has no such figure.
  std::vector<std::optional<BandPoint>> values;  // BandPoint::x unused
  std::vector<std::string> notes;                // per series, shown after its bar ("37 of 100")
};

std::string RangeChart(const std::vector<SeriesStyle>& styles, const std::vector<RangeRow>& rows,
                       const std::string& xTitle);

// A step of 1, 2 or 5 times a power of ten that splits `range` into about `parts`.
double NiceStep(double range, int parts);

}  // namespace economysim
