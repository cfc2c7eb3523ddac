// The designers' page: two documents compared by the same players open in a real browser and show
// the figures of the runs' CSV files; a difference no larger than what two seeds differ by is marked
// as chance; runs played differently are not compared.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "economy_sim.h"
#include "report_page.h"
#include "sim_options.h"
#include "support/sample_redeem_document.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Debian's browser, or the one CHROMIUM names.
std::string Chromium() {
  if (const char* named = std::getenv("CHROMIUM")) return named;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    for (const char* name : {"chromium", "chromium-browser"})
      if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return "";
}

// The page as the browser built it (its DOM after parsing), or "" when the browser failed.
std::string DomInBrowser(const std::string& page, const std::string& profile) {
  const std::string browser = Chromium();
  if (browser.empty()) return "";
  std::string command =
      "'" + browser +
      "' --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking "
      "--disable-component-update --disable-sync --user-data-dir='" +
      profile + "'";
  if (geteuid() == 0) command += " --no-sandbox";  // the browser refuses to start as root otherwise
  command += " --dump-dom 'file://" + page + "' 2>/dev/null";
  std::string dom;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) dom.append(buffer, n);
    pclose(out);
  }
  return dom;
}

// figure -> column -> value, as figures.csv writes them.
std::map<std::string, std::map<std::string, std::string>> Csv(const std::string& path) {
  std::map<std::string, std::map<std::string, std::string>> rows;
  std::istringstream lines(Read(path));
  std::string line;
  std::getline(lines, line);  // figure,players,mean,p10,p50,p90
  while (std::getline(lines, line)) {
    const size_t last = line.rfind(',');
    const size_t p50 = line.rfind(',', last - 1);
    const size_t p10 = line.rfind(',', p50 - 1);
    const size_t mean = line.rfind(',', p10 - 1);
    const size_t players = line.rfind(',', mean - 1);
    auto& row = rows[line.substr(0, players)];
    row["players"] = line.substr(players + 1, mean - players - 1);
    row["p50"] = line.substr(p50 + 1, last - p50 - 1);
  }
  return rows;
}

// The median cells of the comparison table: run -> figure -> (value, shown text).
std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> Medians(
    const std::string& dom) {
  std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> cells;
  const std::regex row(R"re(<tr data-figure="([^"]+)"[^>]*>(.*?)</tr>)re");
  const std::regex cell(R"re(<td data-run="([AB])" data-stat="p50" data-value="([^"]+)">([^<]*)</td>)re");
  for (auto r = std::sregex_iterator(dom.begin(), dom.end(), row); r != std::sregex_iterator(); ++r) {
    const std::string body = (*r)[2];
    for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c)
      cells[(*c)[1]][(*r)[1]] = {(*c)[2], (*c)[3]};
  }
  return cells;
}

class ReportTest : public ::testing::Test {
 protected:
  // The sample document, with every reward collected directly (no advert) when `direct`.
  std::string Document(const std::string& name, bool direct) {
    json doc = json::parse(testsupport::SampleRedeemDocument());
    if (direct)
      for (json& currency : doc["data"]["mulit_currency"])
        for (json& rule : currency["pop_rules"]) rule["pick_condition"] = "direct";
    std::string path = dir.File(name);
    std::ofstream(path) << doc.dump();
    return path;
  }
  economysim::SimOptions Options() {
    economysim::SimOptions options;
    options.players = 3;
    options.minutes = 2;
    options.jobs = 2;
    options.seed = 5;
    options.outDir = dir.File("compare");
    return options;
  }
  testsupport::TempDir dir;
};

TEST_F(ReportTest, TwoDocumentsComparedOpenInTheBrowserWithTheFiguresOfTheirCsv) {
  ASSERT_NE(Chromium(), "") << "no chromium on PATH (scripts/setup.sh installs it) and no CHROMIUM set";
  const economysim::SimOptions options = Options();
  std::ostringstream out, err;
  ASSERT_EQ(
      economysim::CompareDocuments(Document("a.json", false), Document("b.json", true), options, out, err), 0)
      << err.str();
  for (const char* run : {"A", "A-seed2", "B", "B-seed2"})
    EXPECT_TRUE(fs::exists(options.outDir + "/" + run + "/figures.csv")) << run;

  const std::string dom = DomInBrowser(options.outDir + "/report.html", dir.File("profile"));
  ASSERT_NE(dom.find("two documents compared"), std::string::npos) << "the browser did not show the page";
  // The two balances and the rules, each with its caption (no item is covered in two minutes).
  const auto count = [&dom](const char* what) {
    const std::regex pattern(what);
    return std::distance(std::sregex_iterator(dom.begin(), dom.end(), pattern), std::sregex_iterator());
  };
  EXPECT_EQ(count("<svg"), 3);
  EXPECT_EQ(count("<figcaption"), 3);
  EXPECT_NE(dom.find("No player's balance covered an item"), std::string::npos);

  const auto medians = Medians(dom);
  for (const char* run : {"A", "B"}) {
    const auto csv = Csv(options.outDir + "/" + run + "/figures.csv");
    ASSERT_FALSE(csv.empty());
    int shown = 0;
    for (const auto& [figure, columns] : csv) {
      if (columns.at("players") == "0") continue;  // shown as a dash
      const auto it = medians.at(run).find(figure);
      ASSERT_NE(it, medians.at(run).end()) << run << " " << figure;
      EXPECT_EQ(it->second.first, columns.at("p50")) << run << " " << figure;
      EXPECT_EQ(it->second.second, economysim::ShownValue(std::stod(columns.at("p50"))))
          << run << " " << figure;
      ++shown;
    }
    EXPECT_GT(shown, 10) << run;
  }
  // No advert asked for at all is more than chance.
  const std::regex adverts(R"re(<tr data-figure="adverts_per_hour" class="(\w*)")re");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(dom, match, adverts));
  EXPECT_EQ(match[1], "moved");
}

// A run's folder as the simulator writes it, with only what the report reads.
void WriteRun(const std::string& folder, const std::string& config, int seed, double minutes,
              const std::map<std::string, double>& medians) {
  fs::create_directories(folder);
  json figures = json::object();
  for (const auto& [name, p50] : medians)
    figures[name] = {{"players", 10}, {"mean", p50}, {"p10", p50 - 1}, {"p50", p50}, {"p90", p50 + 1}};
  const json doc = {
      {"run", {{"config", config}, {"players", 10}, {"minutes", minutes}, {"days", 1}, {"seed", seed}}},
      {"players", 10},
      {"players_failed", 0},
      {"figures", figures},
      {"balance_by_minute", json::array()}};
  std::ofstream(folder + "/figures.json") << doc.dump();
}

TEST_F(ReportTest, ADifferenceWithinWhatTwoSeedsDifferByIsMarkedAsChance) {
  // "small" moves by 0.5 between B and A but by 1 between A's two seeds; "large" moves by 10.
  WriteRun(dir.File("a"), "a.json", 5, 60, {{"small", 10}, {"large", 10}, {"only_a", 3}});
  WriteRun(dir.File("a-seed2"), "a.json", 6, 60, {{"small", 11}, {"large", 10.2}, {"only_a", 3}});
  WriteRun(dir.File("b"), "b.json", 5, 60, {{"small", 10.5}, {"large", 20}});
  std::ostringstream out, err;
  auto options = Options();
  ASSERT_EQ(economysim::CompareDocuments(dir.File("a"), dir.File("b"), options, out, err), 0) << err.str();
  const std::string page = Read(options.outDir + "/report.html");
  const auto row = [&page](const std::string& figure) {
    std::smatch m;
    const std::regex pattern("<tr data-figure=\"" + figure + "\" class=\"(\\w*)\">.*?class=\"diff\"([^<]*)<");
    return std::regex_search(page, m, pattern) ? std::pair<std::string, std::string>{m[1], m[2]}
                                               : std::pair<std::string, std::string>{"missing", ""};
  };
  EXPECT_EQ(row("small").first, "chance");
  EXPECT_EQ(row("small").second, " data-value=\"0.5\">+0.50");
  EXPECT_EQ(row("large").first, "moved");
  EXPECT_EQ(row("only_a").first, "");  // no B to compare with
  EXPECT_EQ(row("only_a").second, ">&mdash;");

  // Runs of other minutes are not compared.
  WriteRun(dir.File("c"), "c.json", 5, 90, {{"small", 10}});
  std::ostringstream out2, err2;
  EXPECT_EQ(economysim::CompareDocuments(dir.File("a"), dir.File("c"), options, out2, err2), 1);
  EXPECT_NE(err2.str().find("not played alike"), std::string::npos);
}

}  // namespace
