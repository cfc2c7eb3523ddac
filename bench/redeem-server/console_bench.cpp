// The console's pages with a million stored submissions (MC_BENCH_ROWS to change), on SQLite and on
// PostgreSQL: the queue's first page in both orders, filtered pages, a page deep in the queue and a
// submission's page, each a whole request through the console's port with a signed-in session.
//   build/release/bench/redeem-server/bench_redeem_server --benchmark_filter=ConsolePage
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "console_store.h"
#include "password_hash.h"
#include "pg_cluster.h"
#include "redeem_server.h"
#include "sql_link.h"
#include "submission_store.h"

namespace {

constexpr int64_t kStart = 1798761600;  // 2027-01-01 00:00 UTC; a row every 5 s after it
constexpr const char* kKey = "bench-key-012345";
constexpr const char* kPassword = "bench password";

int64_t Rows() {
  const char* rows = std::getenv("MC_BENCH_ROWS");
  return rows ? std::atoll(rows) : 1000000;
}

// 200,000 devices, 300,000 accounts, three items and the whole balance, a tenth already paid.
constexpr const char* kColumns =
    "INSERT INTO submissions (review_id, game_id, device_id, item_name, item_currency, item_value, amount,"
    " email, account, achievement, created, status) ";
constexpr const char* kValues =
    "SELECT 'rv' || i, 'mergecubes', 'device-' || (i % 200000),"
    " CASE i % 4 WHEN 0 THEN 'AllAmount' ELSE 'Card ' || (i % 3) END,"
    " CASE i % 3 WHEN 0 THEN 'Amazon' ELSE 'PayPal' END, (i % 50) * 0.5 + 0.5, (i % 50) * 0.5 + 1,"
    " 'player' || (i % 300000) || '@example.com', 'pp-' || (i % 300000), '{}', 1798761600 + i * 5,"
    " CASE WHEN i % 10 = 0 THEN 'paid' ELSE 'pending' END";

class Console {
 public:
  explicit Console(bool postgres) {
    if (postgres) {
      auto* cluster = servertest::PgCluster::Shared();
      if (!cluster) throw std::runtime_error("no PostgreSQL: " + servertest::PgCluster::Why());
      _target = cluster->NewDatabase();
    } else {
      _dir = std::filesystem::temp_directory_path() / ("mc-bench-console-" + std::to_string(getpid()));
      std::filesystem::create_directories(_dir);
      _target = (_dir / "submissions.db").string();
    }
    redeemserver::SubmissionStore::Open(_target);  // the schema
    auto link = redeemserver::SqlLink::Open(_target, 1);
    // In steps, each well inside the store's statement time-out.
    const std::string fill =
        postgres
            ? std::string(kColumns) + kValues + " FROM generate_series($1::int, $2::int) AS i"
            : std::string("WITH RECURSIVE n(i) AS (SELECT $1 UNION ALL SELECT i + 1 FROM n WHERE i < $2) ") +
                  kColumns + kValues + " FROM n";
    std::cerr << "storing " << Rows() << " submissions in " << (postgres ? "PostgreSQL" : "SQLite")
              << "...\n";
    constexpr int64_t kStep = 50000;
    for (int64_t from = 1; from <= Rows(); from += kStep) {
      const int64_t to = std::min(Rows(), from + kStep - 1);
      if (!link->Transaction([&](redeemserver::SqlLink& within) {
            return within.Query(fill, {from, to}).has_value();
          }))
        throw std::runtime_error("cannot fill " + _target);
    }
    if (!link->Query("ANALYZE")) throw std::runtime_error("cannot analyze " + _target);
    redeemserver::ConsoleStore console(std::move(link));
    console.AddOperator({"bench", redeemserver::OperatorRole::Reviewer,
                         *redeemserver::PasswordHash::Make(kPassword, 10), kStart},
                        {kStart, "bench", "add-operator", "", ""});
    redeemserver::ServerOptions options;
    options.database = _target;
    options.key = kKey;
    options.configPath = std::string(std::getenv("MC_SOURCE_DIR") ? std::getenv("MC_SOURCE_DIR") : ".") +
                         "/tools/redeem-server/sample_config.json";
    options.console.port = 0;
    _server = std::make_unique<redeemserver::RedeemServer>(options);
    std::string error;
    if (!_server->Start(&error)) throw std::runtime_error(error);
    _server->RunInBackground();
    SignIn();
  }
  ~Console() {
    _server->Stop();
    std::error_code ignored;
    if (!_dir.empty()) std::filesystem::remove_all(_dir, ignored);
  }

  // One page; its status.
  int Get(const std::string& path) {
    auto res = _client->Get(path, {{"Cookie", _cookie}});
    return res ? res->status : 0;
  }

 private:
  void SignIn() {
    _client = std::make_unique<httplib::Client>(_server->ConsoleUrl());
    _client->set_keep_alive(true);
    auto form = _client->Get("/login");
    const std::string& setCookie = form->get_header_value("Set-Cookie");
    const std::string login = setCookie.substr(0, setCookie.find(';'));
    const std::string token = login.substr(login.find('=') + 1);
    auto signed_in = _client->Post(
        "/login", {{"Cookie", login}},
        httplib::Params{{"name", "bench"}, {"password", kPassword}, {"csrf", token}});
    for (const auto& [name, value] : signed_in->headers)
      if (name == "Set-Cookie" && value.rfind("mc_session=", 0) == 0)
        _cookie = value.substr(0, value.find(';'));
    if (_cookie.empty()) throw std::runtime_error("cannot sign in");
  }

  std::filesystem::path _dir;
  std::string _target;
  std::unique_ptr<redeemserver::RedeemServer> _server;
  std::unique_ptr<httplib::Client> _client;
  std::string _cookie;
};

Console& Deployed(bool postgres) {
  static std::map<bool, std::unique_ptr<Console>> deployed;
  auto& console = deployed[postgres];
  if (!console) console = std::make_unique<Console>(postgres);
  return *console;
}

// A page mark a tenth of the way from the oldest row: some 900,000 rows below the first page.
std::string DeepMark() {
  const int64_t row = Rows() / 10 + 1;
  return std::to_string(kStart + row * 5) + ":" + std::to_string(row);
}

const std::vector<std::pair<std::string, std::string>>& Pages() {
  static const std::vector<std::pair<std::string, std::string>> pages = {
      {"newest", "/queue"},
      {"largest", "/queue?order=largest"},
      {"currency+value", "/queue?currency=Amazon&min=10&max=20"},
      {"item+day", "/queue?item=Card%201&from=2027-01-20&to=2027-01-21"},
      {"device", "/queue?device=device-4242"},
      {"account", "/queue?account=pp-777"},
      {"deep page", "/queue?after=" + DeepMark()},
      {"submission", "/submission?id=rv" + std::to_string(Rows() / 2 + 7)},
  };
  return pages;
}

void BM_ConsolePage(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  const auto& [name, path] = Pages().at(static_cast<size_t>(state.range(1)));
  state.SetLabel(std::string(postgres ? "PostgreSQL " : "SQLite ") + name);
  Console* console = nullptr;
  try {
    console = &Deployed(postgres);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  for (auto _ : state) {
    if (console->Get(path) != 200) {
      state.SkipWithError(("not answered: " + path).c_str());
      return;
    }
  }
}

BENCHMARK(BM_ConsolePage)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
