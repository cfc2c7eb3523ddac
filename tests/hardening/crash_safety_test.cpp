// A writer stores the game's keys through the store while the test kills it with SIGKILL at random
// moments; after each kill the store reopens with every acknowledged write present and intact.
// MC_CRASH_TRIALS sets the number of kills (200 by default).
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX, not in <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "support/test_env.h"

namespace {

using platform::SqliteStore;

enum class Kind { Int, Float, String };
struct GameKey {
  const char* name;
  Kind kind;
};

// Keys of each subsystem, in the kinds they are stored with.
constexpr GameKey kKeys[] = {
    {"DataKey_tabrune11999Coin", Kind::String},
    {"DataKey_tabrune11999Level", Kind::String},
    {"JEX_all_keys", Kind::String},
    {"JEX_cash_amount_PayPal", Kind::Float},
    {"JEX_show_ad_number", Kind::Int},
    {"CashOutPayPal0", Kind::String},
    {"SignInDay", Kind::Int},
    {"MusicInfo", Kind::String},
    {"LanguageType", Kind::Int},
    {"AdIntervalTime", Kind::Float},
};
constexpr uint32_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

// Write number `seq` goes to key seq % kKeyCount; strings vary in length so pages split and merge.
std::string TextOf(uint32_t seq) {
  std::string text = std::to_string(seq) + ":";
  text.append((seq * 7919u) % 3000u, static_cast<char>('a' + seq % 26));
  return text + ":" + std::to_string(seq * 31u);
}

void Write(SqliteStore& store, uint32_t seq) {
  const GameKey& key = kKeys[seq % kKeyCount];
  switch (key.kind) {
    case Kind::Int: store.SetInt(key.name, static_cast<int>(seq)); break;
    case Kind::Float: store.SetFloat(key.name, static_cast<float>(seq % (1u << 24))); break;
    case Kind::String: store.SetString(key.name, TextOf(seq)); break;
  }
}

// The write number a key holds, or none when its value is not one the writer could have made.
std::optional<uint32_t> SeqStored(const SqliteStore& store, uint32_t index) {
  const GameKey& key = kKeys[index];
  if (!store.HasKey(key.name)) return std::nullopt;
  uint32_t seq = 0;
  switch (key.kind) {
    case Kind::Int: seq = static_cast<uint32_t>(store.GetInt(key.name, -1)); break;
    case Kind::Float: seq = static_cast<uint32_t>(store.GetFloat(key.name, -1.0f)); break;
    case Kind::String: {
      std::string text = store.GetString(key.name);
      seq = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
      if (text != TextOf(seq)) return std::nullopt;
      break;
    }
  }
  if (seq % kKeyCount != index) return std::nullopt;
  return seq;
}

// The child: writes from `first` on and reports each write once the store has committed it.
[[noreturn]] void Writer(const std::string& path, uint32_t first, int report) {
  auto store = SqliteStore::Open(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (uint32_t seq = first; std::chrono::steady_clock::now() < deadline; ++seq) {
    Write(*store, seq);
    if (store->PendingChanges() != 0) _exit(3);
    if (write(report, &seq, sizeof seq) != sizeof seq) _exit(4);
  }
  _exit(0);
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  // Read-write, though it changes nothing: after a kill the journal's index may need rebuilding,
  // which a read-only connection refuses ("attempt to write a readonly database").
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr);
  std::string result = sqlite3_step(check) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                           : sqlite3_errmsg(db);
  sqlite3_finalize(check);
  sqlite3_close(db);
  return result;
}

class CrashSafetyTest : public testsupport::QuietTest {};

TEST_F(CrashSafetyTest, EveryAcknowledgedWriteSurvivesSigkill) {
  const char* setting = std::getenv("MC_CRASH_TRIALS");
  const int trials = setting ? std::max(1, std::atoi(setting)) : 200;
  const std::string path = dataDir->File("prefs.db");
  std::mt19937 random(20261224);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  std::map<uint32_t, uint32_t> expected;  // key index -> lowest write number it may hold
  uint32_t next = 1;
  size_t acknowledged = 0, committedUnacknowledged = 0;

  for (int trial = 0; trial < trials; ++trial) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      Writer(path, next, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the writer stopped by itself, status "
                                     << status;

    uint32_t seq = 0;
    while (read(pipeEnds[0], &seq, sizeof seq) == sizeof seq) {
      expected[seq % kKeyCount] = seq;
      next = std::max(next, seq + 1);
      ++acknowledged;
    }
    close(pipeEnds[0]);

    // On a loaded machine the first writer can be killed before it has made the file at all.
    if (expected.empty() && !std::filesystem::exists(path)) continue;
    ASSERT_EQ(IntegrityCheck(path), "ok") << "trial " << trial;
    auto store = SqliteStore::Open(path);
    ASSERT_FALSE(log->Contains("moved the unreadable store")) << "trial " << trial;
    for (const auto& [index, lowest] : expected) {
      std::optional<uint32_t> held = SeqStored(*store, index);
      ASSERT_TRUE(held) << "trial " << trial << ": " << kKeys[index].name << " lost or damaged";
      ASSERT_GE(*held, lowest) << "trial " << trial << ": " << kKeys[index].name << " went back";
      committedUnacknowledged += *held > lowest;
      expected[index] = *held;
      next = std::max(next, *held + 1);
    }
  }
  std::cout << "crash safety: " << trials << " kills, " << acknowledged << " acknowledged writes, "
            << committedUnacknowledged << " writes committed before the kill reached their acknowledgement\n";
}

}  // namespace
