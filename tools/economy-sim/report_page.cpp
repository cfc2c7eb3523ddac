/*
 * Builds an HTML page from the figures of simulation runs: a line about each run, a table of
 * figures, then charts of balances, items and reward rules. The tables and the item and rule
 * charts take their names from FigureNames and look each one up per run, with a null pointer
 * standing for a figure the run lacks. Two runs give a comparison table, where the move between a
 * run's two seeds is the yardstick for the difference of the medians; otherwise the first run gets
 * a table of its own. The functions build strings from the runs passed in and keep no state
 * between calls beyond constant texts.
 */
#include "report_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "figures.h"
#include "html.h"
#include "svg_chart.h"

namespace economysim {
namespace {

using nlohmann::ordered_json;

// One colour per side of a comparison; StyleOf takes the index modulo 2, so a third run would
// share the first one's colour.
constexpr const char* kColors[] = {"#2f6fb5", "#d9702b"};

// The row classes chance, same and moved are the verdicts CompareTable writes, and group and what
// come from NameCell; renaming one there without changing it here loses its styling.
constexpr const char* kStyle = R"(
body{font:15px/1.45 system-ui,sans-serif;color:#262a30;margin:0 auto;max-width:980px;padding:12px}
h1{font-size:1.45em;margin:.4em 0}h2{font-size:1.15em;margin:1.6em 0 .4em}
.run{color:#555}.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-variant-numeric:tabular-nums}
th,td{padding:4px 8px;border-bottom:1px solid #e3e6ea;text-align:right;white-space:nowrap}
th:first-child,td:first-child{text-align:left;white-space:normal}
div.what{color:#666;font-size:.85em}td:first-child{min-width:12em}
tr.group td{color:#444;font-size:.9em;font-style:italic;text-align:left;padding-top:10px}
tr.chance td.diff,tr.same td.diff{color:#888}tr.moved td.diff{font-weight:600}
.note{color:#555;font-size:.9em}
figure{margin:1em 0}svg.chart{width:100%;height:auto}figcaption{color:#444;font-size:.92em}
)";

std::string Esc(const std::string& text) { return redeemserver::Html::Escape(text); }

// The pointer reaches into `figures`, so it is good only while that document lives unchanged. The
// document must have a "figures" object, because operator[] on a const json cannot create a
// missing key.
const ordered_json* Figure(const ordered_json& figures, const std::string& name) {
  const auto& all = figures["figures"];
  const auto it = all.find(name);
  return it == all.end() ? nullptr : &*it;
}

// A statistic the figure lacks reads as 0, the same as a real zero; callers that must tell "nobody
// has this" from zero check "players" first.
double Stat(const ordered_json& figure, const char* stat) { return figure.value(stat, 0.0); }

// What a figure counts, for the table's reader. Figures named "family:member" share their family's
// text; the member (an item, a rule, what took a tap) is the rest of the name.
std::string Meaning(const std::string& name) {
  // Keys are compared whole, so a grouped figure is found by its family and not by its full name:
  // "rewards_per_hour:x" matches nothing here, while "rewards_per_hour" does.
  static const std::vector<std::pair<std::string, std::string>> kMeanings = {
      {"usd_per_hour", "US$ credited to the cash balance per hour of play"},
      {"amazon_per_hour", "US$ credited to the gift card per hour of play"},
      {"adverts_per_hour", "rewarded adverts watched to the end per hour of play"},
      {"all_adverts_per_redemption", "every advert watched, divided by the items paid out"},
      {"redemption_adverts_per_redemption",
       "adverts the redemptions' own tasks and order queue took, per item paid out"},
      {"redemptions", "items paid out"},
      {"pieces_per_day", "phone pieces collected per day played"},
      {"usd_earned", "US$ credited to the cash balance in all"},
      {"amazon_earned", "US$ credited to the gift card in all"},
      {"adverts", "rewarded adverts watched to the end"},
      {"redemption_adverts", "adverts watched on the redemptions' tasks and order queue"},
      {"taps_per_minute", "taps that started a turn, per minute of play"},
      {"stalls", "times nothing could be pressed for 90 s"},
      {"taps_missed", "taps at the board that did not start a turn, by what took them"},
      {"open_at_end", "still open when a day's play ended, by what it was"},
      {"items",
       "minutes of play until the balance first covered the item (reach_minutes) and until it was "
       "paid out (paid_minutes)"},
      {"rewards_per_hour", "receipts of this reward event credited per hour of play"},
  };
  for (const auto& [key, text] : kMeanings)
    if (name == key) return text;
  // A figure without an entry still gets its row, just with no explanation; a new figure needs a
  // line in the table above to be explained.
  return "";
}

// The family a figure's row is grouped under, or "" for a figure of its own.
std::string Family(const std::string& name) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos) return "";
  const std::string family = name.substr(0, colon);
  // Both kinds of item figure fall under one heading: "reach_minutes:Card" and "paid_minutes:Card"
  // each give "items", so NameCell writes no second heading when one kind follows the other
  // directly.
  return family == "reach_minutes" || family == "paid_minutes" ? "items" : family;
}

// The first cell of a figure's row: its name, with what it counts below it; a family's members share
// one line above the first of them (`groupRow`), `family` tracks the last family seen.
std::string NameCell(const std::string& name, std::string& family, int columns, std::string& groupRow) {
  const std::string now = Family(name);
  // Cleared on each call, since the caller prints it before every row and a heading left from the
  // row before would appear again.
  groupRow.clear();
  if (now.empty()) {
    // Forgetting the family here means that members following a stand-alone figure get their
    // heading again, even if the same family was shown further up.
    family.clear();
    return "<td>" + Esc(name) + "<div class=\"what\">" + Esc(Meaning(name)) + "</div></td>";
  }
  // Only the last family is remembered, so the members of a family must stand next to each other
  // in the names to share one heading. `columns` has to equal the table's column count for the
  // heading to span it.
  if (now != family)
    groupRow = "<tr class=\"group\"><td colspan=\"" + std::to_string(columns) + "\">" + Esc(Meaning(now)) +
               "</td></tr>\n";
  family = now;
  return "<td>" + Esc(name) + "</td>";
}

// Every figure of any run, in the order the first run lists them, then the others' own.
std::vector<std::string> FigureNames(const std::vector<ReportRun>& runs) {
  // Runs listing x, y and then y, z give x, y, z. The linear search keeps the order of first
  // sight, which a sorted set would lose, and the tables rely on that order to keep families
  // together.
  std::vector<std::string> names;
  for (const ReportRun& run : runs)
    for (const auto& [name, value] : run.figures["figures"].items())
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  return names;
}

// `run` names the comparison's side the cell belongs to.
std::string ValueCell(const ordered_json* figure, const char* stat, const std::string& run = "") {
  // A figure that applies to no player shows a dash, because its statistics would otherwise read
  // as 0 and look like a measured zero.
  if (!figure || Stat(*figure, "players") == 0) return "<td>&mdash;</td>";
  const double v = Stat(*figure, stat);
  // The attribute carries the number from FormatNumber while the visible text is rounded by
  // ShownValue, so the two can differ in their digits.
  return "<td " + (run.empty() ? "" : "data-run=\"" + run + "\" ") + "data-stat=\"" + stat +
         "\" data-value=\"" + FormatNumber(v) + "\">" + ShownValue(v) + "</td>";
}

std::string PlayersCell(const ordered_json* figure) {
  // Unlike the value cells, a missing figure is shown as 0 here, which explains the dashes beside
  // it.
  const int players = figure ? figure->value("players", 0) : 0;
  return "<td data-stat=\"players\" data-value=\"" + std::to_string(players) + "\">" +
         std::to_string(players) + "</td>";
}

// How far the median moves between the run's two seeds; none without a second seed.
std::optional<double> SeedMove(const ReportRun& run, const std::string& name) {
  if (!run.nextSeed) return std::nullopt;
  const ordered_json* a = Figure(run.figures, name);
  const ordered_json* b = Figure(*run.nextSeed, name);
  // Without players on both seeds there is no median to compare, and a zero in its place would
  // pass for a large move or for perfect stability.
  if (!a || !b || Stat(*a, "players") == 0 || Stat(*b, "players") == 0) return std::nullopt;
  // The size of the move without its direction: medians of 12 and 15 give 3 whichever seed came
  // first.
  return std::fabs(Stat(*a, "p50") - Stat(*b, "p50"));
}

std::string SingleTable(const ReportRun& run) {
  std::ostringstream out;
  out << "<div class=\"scroll\"><table id=\"figures\"><thead><tr><th>Figure</th><th>Players</th><th>Mean</th>"
         "<th>p10</th><th>Median</th><th>p90</th></tr></thead><tbody>\n";
  std::string family, groupRow;
  for (const std::string& name : FigureNames({run})) {
    const ordered_json* f = Figure(run.figures, name);
    // NameCell has to run before the row is written, because it fills groupRow, which goes out
    // ahead of the row itself. The 6 is the number of columns in the header above.
    const std::string first = NameCell(name, family, 6, groupRow);
    out << groupRow << "<tr data-figure=\"" << Esc(name) << "\">" << first << PlayersCell(f)
        << ValueCell(f, "mean") << ValueCell(f, "p10") << ValueCell(f, "p50") << ValueCell(f, "p90")
        << "</tr>\n";
  }
  out << "</tbody></table></div>\n";
  return out.str();
}

std::string CompareTable(const ReportRun& a, const ReportRun& b) {
  std::ostringstream out;
  out << "<div class=\"scroll\"><table id=\"figures\"><thead><tr><th>Figure</th><th>A median</th>"
         "<th>A players</th><th>B median</th><th>B players</th><th>B &minus; A</th>"
         "<th>Moves between seeds</th></tr></thead><tbody>\n";
  std::string family, groupRow;
  for (const std::string& name : FigureNames({a, b})) {
    const std::string first = NameCell(name, family, 7, groupRow);
    const ordered_json* fa = Figure(a.figures, name);
    const ordered_json* fb = Figure(b.figures, name);
    // The difference needs players on both sides; otherwise the row has no verdict and a dash for
    // the difference, though either side's own median is still shown.
    const bool both = fa && fb && Stat(*fa, "players") > 0 && Stat(*fb, "players") > 0;
    std::optional<double> move;
    // Takes the larger move of the two runs, so the noisier one sets the bar: 0.4 for A and 0.7
    // for B give 0.7. If only one run has a second seed, its move counts alone, and with none
    // `move` stays empty.
    for (const ReportRun* run : {&a, &b})
      if (auto m = SeedMove(*run, name)) move = std::max(move.value_or(0.0), *m);
    const double diff = both ? Stat(*fb, "p50") - Stat(*fa, "p50") : 0;
    // Equality is tested before chance, because a difference of 0 would also pass WithinChance.
    // With medians 10 and 10.5, a seed move of 0.8 gives "chance" and one of 0.3 gives "moved".
    // Without a seed move no verdict is possible, and the class stays empty.
    const char* verdict = !both || !move              ? ""
                          : diff == 0                 ? "same"
                          : WithinChance(diff, *move) ? "chance"
                                                      : "moved";
    out << groupRow << "<tr data-figure=\"" << Esc(name) << "\" class=\"" << verdict << "\">" << first;
    out << ValueCell(fa, "p50", "A") << PlayersCell(fa) << ValueCell(fb, "p50", "B") << PlayersCell(fb);
    // Only a positive difference needs a sign added, as a negative one brings its own minus.
    if (both)
      out << "<td class=\"diff\" data-value=\"" << FormatNumber(diff) << "\">" << (diff > 0 ? "+" : "")
          << ShownValue(diff) << "</td>";
    else
      out << "<td class=\"diff\">&mdash;</td>";
    // Depends on the move alone, so it is filled even when one side lacks the figure; the remark
    // in brackets appears only with the "chance" verdict.
    if (move)
      out << "<td data-stat=\"seed-move\" data-value=\"" << FormatNumber(*move) << "\">" << ShownValue(*move)
          << (std::string(verdict) == "chance" ? " (within chance)" : "") << "</td>";
    else
      out << "<td>&mdash;</td>";
    out << "</tr>\n";
  }
  out << "</tbody></table></div>\n";
  return out.str();
}

// Closes the figure element that the caller opened, so each use needs a "<figure>" before it. The
// text goes in unescaped: callers pass fixed wording, and a name from the data would have to go
// through Esc first.
std::string Caption(const std::string& text) { return "<figcaption>" + text + "</figcaption></figure>\n"; }

SeriesStyle StyleOf(const ReportRun& run, size_t index) {
  const std::string config = run.figures["run"].value("config", std::string());
  // A run labelled A with the config c.json is called "A: c.json"; without a label the config name
  // stands alone.
  return {run.label.empty() ? config : run.label + ": " + config, kColors[index % 2]};
}

std::string BalanceCharts(const std::vector<ReportRun>& runs) {
  std::string html;
  for (const auto& [key, name] :
       {std::pair<const char*, const char*>{"usd", "Cash balance"}, {"amazon", "Gift-card balance"}}) {
    // One series per run, in the order of the runs, so a run keeps the same colour in the balance,
    // item and rule charts.
    std::vector<BandSeries> series;
    for (size_t i = 0; i < runs.size(); ++i) {
      BandSeries s{StyleOf(runs[i], i), {}};
      for (const auto& minute : runs[i].figures["balance_by_minute"]) {
        // `key` must be present in each minute's entry, since operator[] on a const json does not
        // supply a missing one; the statistics inside it may be absent and then read as 0.
        const auto& stats = minute[key];
        s.points.push_back(
            {minute.value("minute", 0.0), Stat(stats, "p10"), Stat(stats, "p50"), Stat(stats, "p90")});
      }
      series.push_back(std::move(s));
    }
    html += "<figure>" +
            BandChart(series, "minutes of play (all days together)", std::string(name) + " (US$)", "$");
    html += Caption(
        std::string(name) +
        " against minutes of play: the line is the median player, the shaded band holds the middle "
        "80 % of players (10th to 90th percentile). Redemptions lower the balance.");
  }
  return html;
}

// The figure's band with `mid` as its mark; none where no player has the figure.
std::optional<BandPoint> BandOf(const ordered_json* f, const char* mid) {
  // An empty band keeps "no player" apart from a band at zero, and HasValue later uses this to
  // leave out or replace rows.
  if (!f || Stat(*f, "players") == 0) return std::nullopt;
  // The first member is the position along the play-time axis in BalanceCharts; a row of a range
  // chart has no such position, so it is 0 here.
  return BandPoint{0, Stat(*f, "p10"), Stat(*f, mid), Stat(*f, "p90")};
}

// Rows of the figures whose names start with `prefix`, one per name after it; `note` says what
// stands after a series' bar.
using RowNote = std::string (*)(const ordered_json* figure, int players);
std::vector<RangeRow> RowsOf(const std::vector<ReportRun>& runs, const std::string& prefix,
                             const std::string& suffix, const char* mid, RowNote note) {
  std::vector<RangeRow> rows;
  for (const std::string& name : FigureNames(runs)) {
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    if (name.rfind(prefix, 0) != 0) continue;
    RangeRow row{name.substr(prefix.size()) + suffix, {}, {}};
    for (const ReportRun& run : runs) {
      const ordered_json* f = Figure(run.figures, name);
      // A value and a note are added for each run even when it lacks the figure, so that entry i
      // of a row belongs to style i of the chart.
      row.values.push_back(BandOf(f, mid));
      // Failed players are taken out of the total: with 100 players of whom 3 failed, the note
      // reads "37 of 97".
      row.notes.push_back(note(f, run.figures.value("players", 0) - run.figures.value("players_failed", 0)));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// "37 of 100": how many players got there.
std::string PlayersNote(const ordered_json* f, int players) {
  const int got = f ? f->value("players", 0) : 0;
  // A count of 0 is written as a word, for example "none of 97".
  return (got == 0 ? std::string("none") : std::to_string(got)) + " of " + std::to_string(players);
}

// The player count goes unused, but the parameter must stay for the function to fit RowNote.
std::string MeanNote(const ordered_json* f, int) {
  return f ? "mean " + ShownValue(Stat(*f, "mean")) + "/h" : "";
}

// One run with a band is enough to keep the row, so an item covered only in B still shows up
// beside an empty A.
bool HasValue(const RangeRow& row) {
  return std::any_of(row.values.begin(), row.values.end(), [](const auto& v) { return v.has_value(); });
}

bool AnyValue(const std::vector<RangeRow>& rows) { return std::any_of(rows.begin(), rows.end(), HasValue); }

std::string ItemChart(const std::vector<ReportRun>& runs) {
  std::vector<SeriesStyle> styles;
  for (size_t i = 0; i < runs.size(); ++i) styles.push_back(StyleOf(runs[i], i));
  // The two lists are paired by index below, not by name, so the figures must list the items in
  // the same order under both prefixes. Sorting or filtering one list alone would put an item's
  // paid row under another item.
  const auto reach = RowsOf(runs, "reach_minutes:", "", "p50", PlayersNote);
  const auto paid = RowsOf(runs, "paid_minutes:", "", "p50", PlayersNote);
  // Items no player covered are named below the chart, not drawn as empty rows.
  std::vector<RangeRow> rows;
  std::string never;
  for (size_t i = 0; i < reach.size(); ++i) {
    // Skipping an item here drops its paid row too. The name is escaped because it goes straight
    // into the note's markup.
    if (!HasValue(reach[i])) {
      never += (never.empty() ? "" : ", ") + Esc(reach[i].category);
      continue;
    }
    rows.push_back(reach[i]);
    rows.back().category += " covered";
    // Guards against a paid list shorter than the reach list. A paid row without any value is
    // still drawn, so an item that was covered but not paid out shows "none of" the players.
    if (i < paid.size()) {
      rows.push_back(paid[i]);
      rows.back().category += " paid";
    }
  }
  const std::string neverNote = never.empty()
                                    ? ""
                                    : "<p class=\"note\">Covered by no player in this run: " + never +
                                          ".</p>\n";
  // With nothing to draw, this one sentence replaces both the chart and the list of uncovered
  // items.
  if (rows.empty()) return "<p class=\"note\">No player's balance covered an item in this run.</p>\n";
  return "<figure>" + RangeChart(styles, rows, "minutes of play") +
         Caption(
             "When each item's price was first covered by the balance, and when it was paid out: the dot "
             "is the median of the players who got there, the bar their 10th to 90th percentile; the "
             "note says how many players got there.") +
         neverNote;
}

std::string RuleChart(const std::vector<ReportRun>& runs) {
  std::vector<SeriesStyle> styles;
  for (size_t i = 0; i < runs.size(); ++i) styles.push_back(StyleOf(runs[i], i));
  // The mark is the mean, not the median as in the item chart, so it can lie outside the bar: if 5
  // of 100 players have a rate of 20 and the rest 0, the mean is 1 while the 90th percentile is 0.
  const auto rows = RowsOf(runs, "rewards_per_hour:", "", "mean", MeanNote);
  // The check is for the chart as a whole; once any row has a value, rows without one are drawn as
  // well.
  if (!AnyValue(rows)) return "<p class=\"note\">No receipt was credited in this run.</p>\n";
  return "<figure>" + RangeChart(styles, rows, "receipts credited per hour of play") +
         Caption(
             "Which rule pays how often: receipts credited per hour of play for each reward event; the dot "
             "is the mean across players, the bar the 10th to 90th percentile.");
}

std::string RunLine(const ReportRun& run) {
  // The "run" object must exist, but entries missing from it fall back to empty text or 0. The
  // player count printed here includes the failed ones, unlike the totals in the item chart's
  // notes.
  const ordered_json& r = run.figures["run"];
  std::ostringstream out;
  out << "<p class=\"run\">" << (run.label.empty() ? "" : "<b>" + Esc(run.label) + "</b>: ")
      << Esc(r.value("config", std::string())) << " (" << r.value("config_bytes", 0) << " bytes, hash "
      << Esc(r.value("config_hash", std::string())) << "); " << run.figures.value("players", 0)
      << " players (" << run.figures.value("players_failed", 0) << " failed), " << r.value("minutes", 0.0)
      << " minutes over " << r.value("days", 0) << " day(s), seed " << r.value("seed", 0)
      << (run.nextSeed ? " and the next seed for chance" : "") << "</p>\n";
  return out.str();
}

}  // namespace

std::string ShownValue(double value) {
  char text[48];
  const double magnitude = std::fabs(value);
  // The number of decimals is chosen before rounding: 123.456 becomes "123.5" and 12.344 becomes
  // "12.34", while 99.996 is still below 100 and becomes "100.00".
  std::snprintf(text, sizeof text, magnitude >= 100 ? "%.1f" : "%.2f", value);
  return text;
}

// The limit itself counts as chance: -0.5 against a move of 0.5 is within it. With a move of 0,
// any difference other than 0 lies outside.
bool WithinChance(double difference, double seedMove) { return std::fabs(difference) <= seedMove; }

std::string ReportHtml(const std::vector<ReportRun>& runs) {
  // Only exactly two runs are compared. With three or more, each run gets its line and its place
  // in the charts, but the table covers the first one alone.
  const bool compare = runs.size() == 2;
  std::ostringstream out;
  // The policy lets the browser use inline styles and load nothing else, so a script, web font,
  // image or linked stylesheet added to the page would be blocked until the policy is widened.
  out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
         "'unsafe-inline'\">\n"
         "<title>Economy simulation</title><style>"
      << kStyle << "</style></head><body>\n<h1>Economy simulation"
      << (compare ? ": two documents compared" : "") << "</h1>\n";
  for (const ReportRun& run : runs) out << RunLine(run);
  if (compare) {
    out << "<p class=\"note\">Both documents were played by the same simulated players with the same habits "
           "and "
           "seed. <b>B &minus; A</b> is the difference of the medians; <b>Moves between seeds</b> is how far "
           "a "
           "median moved when the same document was played with the next seed (the larger of A's and B's). A "
           "difference no larger than that is marked <i>within chance</i>: it may not come from the "
           "documents.</p>\n";
    // The first run is A and the second B in the column headings, whatever labels the runs carry,
    // so the caller's order decides the sign of the difference.
    out << "<h2>Figures</h2>\n" << CompareTable(runs[0], runs[1]);
  } else if (!runs.empty()) {
    out << "<h2>Figures</h2>\n<p class=\"note\">Across players: the mean, the 10th percentile, the median "
           "and "
           "the 90th percentile; <b>Players</b> is how many players the figure applies to.</p>\n"
        << SingleTable(runs[0]);
  }
  // The chart sections are written for any number of runs; without runs, the item and rule
  // sections fall back to their one-sentence notes.
  out << "<h2 id=\"balance\">Balance against play</h2>\n" << BalanceCharts(runs);
  out << "<h2 id=\"items\">Items</h2>\n" << ItemChart(runs);
  out << "<h2 id=\"rules\">Rules</h2>\n" << RuleChart(runs);
  out << "</body></html>\n";
  return out.str();
}

}  // namespace economysim
