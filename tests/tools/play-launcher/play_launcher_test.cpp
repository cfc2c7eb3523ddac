// The play command's launcher end to end: the real game headless against the local redeem server it
// starts, stand-in games (a shell, the redeem client tool) for crashes, kills and submissions.
#include "play_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "launcher_run.h"
#include "local_redeem_server.h"
#include "platform/core/data_folder_lock.h"
#include "redeem_server.h"
#include "slow_clients.h"
#include "submission_store.h"
#include "support/test_env.h"

namespace {

using launchertest::EndsWithin;
using launchertest::FilledWithin;
using launchertest::Gone;
using launchertest::LauncherRun;
using playlauncher::LocalRedeemServer;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The permission bits alone, or -1 when the file cannot be examined, so a missing file fails a
// comparison with 0600.
int Mode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// The configuration's path stays last: the test of a server that cannot start replaces it through
// back().
std::vector<std::string> LauncherArgs(const std::string& game,
                                      const std::string& server = MC_SERVER_PROGRAM) {
  return {"--game", game, "--server", server, "--server-config", MC_SAMPLE_CONFIG};
}

class PlayLauncherTest : public testsupport::QuietTest {
 protected:
  std::string Folder() const { return dataDir->Path(); }
  std::string File(const std::string& name) const { return dataDir->File(name); }
  // The data folder of a stand-in game, found by the launcher the way the game finds it.
  std::map<std::string, std::string> XdgEnv() const { return {{"XDG_DATA_HOME", xdg.Path()}}; }
  std::string XdgFile(const std::string& name) const { return xdg.Path() + "/mergecubes/" + name; }
  std::string Out(const std::string& name) const { return output.File(name); }
  // The launchers' settings layers left in the data folder.
  int SettingsLayers() const {
    int count = 0;
    // rfind with position 0 can match only at the start of the name, which makes it a test for the
    // prefix.
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      if (entry.path().filename().string().rfind(playlauncher::PlayLauncher::kSettingsLayerPrefix, 0) == 0)
        ++count;
    return count;
  }

  testsupport::TempDir xdg;
  testsupport::TempDir output;
};

// The lock stays held by `running` until the test returns, so it covers the launcher's whole run.
// The checks after the exit code look for side effects: a server line in the output, a settings
// layer, or a game log in the folder.
TEST_F(PlayLauncherTest, ALauncherOnAFolderAGameHoldsStartsNoServerAndHandsOutNothing) {
  // A game running on the folder holds its lock (here the test holds it the way the game does).
  std::unique_ptr<platform::DataFolderLock> running;
  ASSERT_EQ(platform::DataFolderLock::Acquire(Folder(), running), platform::DataFolderLock::Result::Held);
  LauncherRun second(LauncherArgs(MC_GAME_PROGRAM), {"--headless", "--after", "2", "--data-dir", Folder()},
                     {{"MC_REDEEM_BASE_URL", ""}}, Out("second.txt"));
  EXPECT_EQ(second.Wait(30), 1) << second.Output();
  EXPECT_NE(second.Output().find("another game is running on the data folder"), std::string::npos)
      << second.Output();
  EXPECT_EQ(second.ServerPid(), 0) << "no server was started for a game that cannot run";
  EXPECT_EQ(SettingsLayers(), 0) << "no server address was handed out";
  EXPECT_FALSE(std::filesystem::exists(File("mergecubes.log"))) << "the running game's log is left alone";
}

// Two runs share one data folder, so the second finds the key file and the database of the first.
// The empty MC_REDEEM_BASE_URL takes that variable out of the environment, so no address set on
// the test machine can replace the local server.
TEST_F(PlayLauncherTest, StartsTheLocalServerForTheGameAndReusesItsKeyNextTime) {
  std::string firstKey;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("run " + std::to_string(round + 1));
    LauncherRun run(LauncherArgs(MC_GAME_PROGRAM),
                    {"--headless", "--after", "4", "--seed", "3", "--data-dir", Folder()},
                    {{"MC_REDEEM_BASE_URL", ""}, {"MC_REDEEM_KEY", "shadow-key-00000"}}, Out("run.txt"));
    ASSERT_EQ(run.Wait(60), 0) << run.Output();
    const std::string url = run.ServerUrl();
    ASSERT_FALSE(url.empty()) << run.Output();
    // The game's client was pointed at the local server and opened against it.
    const std::string log = ReadFile(File("mergecubes.log"));
    // The line break belongs to the search: without it an address ending in port 4000 would also
    // be found in one ending in 40001.
    EXPECT_NE(log.find("redeem: server " + url + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Jex is open success with config"), std::string::npos) << log;
    // The 240 frames are the 4 seconds of --after at 60 frames a second.
    EXPECT_NE(log.find("headless: ran 240 frames"), std::string::npos)
        << "the game's own arguments reached it";
    EXPECT_EQ(Mode(File(LocalRedeemServer::kKeyFile)), 0600);
    const std::string key = ReadFile(File(LocalRedeemServer::kKeyFile));
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(log.find(key), std::string::npos) << "the key is never logged";
    EXPECT_EQ(run.Output().find(key), std::string::npos) << "nor shown";
    // The first round only records the key, so the comparison below says something from the second
    // round on.
    if (round == 0) firstKey = key;
    EXPECT_EQ(key, firstKey);
    EXPECT_TRUE(std::filesystem::exists(File(LocalRedeemServer::kDatabase)));
    EXPECT_EQ(SettingsLayers(), 0) << "the settings layer is removed with the game";
    // The pid comes from the output file, which can still be read after the launcher has ended.
    EXPECT_TRUE(Gone(run.ServerPid())) << "no server is left behind";
  }
}

// Each round starts a launcher and a server of its own, so the record can pass from one to the
// other only through the data folder. Equal review ids show that the second answer came from the
// stored record, and the count of 1 that no second row was added.
TEST_F(PlayLauncherTest, AcceptedRedemptionsStayInTheDataFolderAcrossRuns) {
  // The redeem client tool stands in for the game: it reads the same settings layer.
  const std::vector<std::string> submit{"submit",
                                        "--email",
                                        "player@example.com",
                                        "--account",
                                        "player-account",
                                        "--item",
                                        "PayPal 100",
                                        "--value",
                                        "100",
                                        "--balance",
                                        "150",
                                        "--device-id",
                                        "launcher-device"};
  // The same submission twice: the second run's server answers it from the first one's record.
  std::string reviewIds[2];
  for (int round = 0; round < 2; ++round) {
    LauncherRun run(LauncherArgs(MC_REDEEM_CLI), submit, XdgEnv(), Out("run.txt"));
    ASSERT_EQ(run.Wait(30), 0) << run.Output();
    const std::string output = run.Output();
    EXPECT_NE(output.find("\"isSuccess\":true"), std::string::npos) << output;
    // The searched text is 12 characters long, so id + 12 is where the value starts and the next
    // quote ends it. The piece kept includes the field's name, which is the same in both rounds
    // and does not disturb the comparison.
    const size_t id = output.find("\"reviewId\":\"");
    ASSERT_NE(id, std::string::npos) << output;
    reviewIds[round] = output.substr(id, output.find('"', id + 12) - id);
  }
  EXPECT_EQ(reviewIds[1], reviewIds[0]) << "the second server kept the first one's record";
  auto db = redeemserver::SubmissionStore::Open(XdgFile(LocalRedeemServer::kDatabase),
                                                redeemserver::SubmissionStore::Access::ReadOnly);
  EXPECT_EQ(db->CountForDevice("launcher-device"), 1);
}

// A shell plays the game, so each ending can be written as a one-line script. The launcher must
// pass the ending on as its own exit code: 3 stays 3, and a crash by SIGSEGV (11) becomes 139. In
// the last three cases the signal goes to the launcher, not to the game.
TEST_F(PlayLauncherTest, TheServerEndsWithTheGameHoweverTheGameEnds) {
  struct Case {
    const char* what;
    const char* script;
    int signal;  // sent to the launcher once the game runs; 0: none
    int exitCode;
  };
  // With `exec` the sleep takes the shell's place and pid, so no shell is left between the
  // launcher and the sleeping game. The 30 seconds are longer than the 20 the test waits, so a
  // launcher that merely sat out its game would fail.
  const Case cases[] = {
      {"the game closes", "exit 0", 0, 0},
      {"the game fails", "exit 3", 0, 3},
      {"the game crashes", "kill -SEGV $$", 0, 128 + SIGSEGV},
      {"the game is killed", "kill -KILL $$", 0, 128 + SIGKILL},
      {"Ctrl-C", "exec sleep 30", SIGINT, 128 + SIGINT},
      {"the launcher is terminated", "exec sleep 30", SIGTERM, 128 + SIGTERM},
      {"the terminal closes", "exec sleep 30", SIGHUP, 128 + SIGHUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRun run(LauncherArgs("/bin/sh"), {"-c", c.script}, XdgEnv(), Out("run.txt"));
    if (c.signal) {
      // Signalling sooner could end the launcher before the server's line is in the output, and
      // the pid checked below would be missing.
      ASSERT_TRUE(run.WaitForOutput("listening on", 10)) << run.Output();
      run.Signal(c.signal);
    }
    EXPECT_EQ(run.Wait(20), c.exitCode) << run.Output();
    // Must come before Gone: for pid 0, kill asks about the test's own process group and succeeds,
    // /proc/0/stat does not open, and Gone answers true. Without this line a run that started no
    // server would pass.
    ASSERT_NE(run.ServerPid(), 0) << run.Output();
    EXPECT_TRUE(Gone(run.ServerPid()));
  }
}

// The three variables are removed so that a desktop session on the test machine cannot give the
// game a window. The server is already up when the game fails, so its pid must be in the output
// and the process gone afterwards.
TEST_F(PlayLauncherTest, WithoutADisplayTheGameSaysHowToRunWithoutOne) {
  LauncherRun run(LauncherArgs(MC_GAME_PROGRAM), {"--data-dir", Folder()},
                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}, Out("run.txt"));
  EXPECT_EQ(run.Wait(60), 1) << run.Output();
  EXPECT_NE(run.Output().find("cannot open a window"), std::string::npos) << run.Output();
  EXPECT_NE(run.Output().find("--headless --after 30"), std::string::npos);
  EXPECT_NE(run.Output().find("--screenshot shot.png --after 3"), std::string::npos);
  ASSERT_NE(run.ServerPid(), 0) << run.Output();
  EXPECT_TRUE(Gone(run.ServerPid()));
}

// SIGKILL cannot be caught, so the launcher gets no chance to stop anything and the server has to
// end without its help. EndsWithin is used instead of Gone because that end may come a little
// after the launcher's.
TEST_F(PlayLauncherTest, TheServerEndsWhenTheLauncherIsKilled) {
  const std::string gamePid = Out("game.pid");
  // The shell writes its own pid and then becomes the sleep, which keeps that pid, so the file
  // names the process to clean up.
  LauncherRun run(LauncherArgs("/bin/sh"), {"-c", "echo $$ > " + gamePid + "; exec sleep 30"}, XdgEnv(),
                  Out("run.txt"));
  ASSERT_TRUE(run.WaitForOutput("listening on", 10)) << run.Output();
  const pid_t server = run.ServerPid();
  run.Signal(SIGKILL);
  EXPECT_EQ(run.Wait(10), 128 + SIGKILL);
  EXPECT_TRUE(EndsWithin(server, 10)) << "the server follows its launcher";
  std::string game = ReadFile(gamePid);
  // The launcher may be killed before the shell has written its pid; the file is then empty or
  // absent, and std::stoi would throw on the empty text.
  if (!game.empty()) kill(std::stoi(game), SIGKILL);
}

TEST_F(PlayLauncherTest, ServerEndsWithinItsGraceWhenTheLauncherIsKilledWhileSlowClientsHoldIt) {
  // The game: the redeem client tool submits once (answered, so acknowledged), then it waits.
  const std::string gamePid = Out("game.pid");
  // After `sh -c script` the next argument becomes $0, here the redeem client tool. "$@" holds
  // what follows it; the test passes nothing more, so only arguments the launcher itself appends
  // arrive there.
  const std::string script =
      "\"$0\" submit --email player@example.com --account player-account --item "
      "'PayPal 100' --value 100 --balance 150 --device-id kill-device \"$@\" > " +
      Out("submit.txt") + " && echo $$ > " + gamePid + " && exec sleep 60";
  LauncherRun run(LauncherArgs("/bin/sh"), {"-c", script, MC_REDEEM_CLI}, XdgEnv(), Out("run.txt"));
  // The parts of the script are joined by &&, so the pid file fills only after the tool has ended
  // with success. Waiting for it therefore also waits for the submission's answer.
  ASSERT_TRUE(FilledWithin(gamePid, 30)) << run.Output() << ReadFile(Out("submit.txt"));
  ASSERT_NE(ReadFile(Out("submit.txt")).find("\"isSuccess\":true"), std::string::npos)
      << ReadFile(Out("submit.txt"));
  const pid_t server = run.ServerPid();
  const std::string url = run.ServerUrl();
  ASSERT_FALSE(url.empty()) << run.Output();
  {
    launchertest::SlowClients slow(std::stoi(url.substr(url.rfind(':') + 1)), 50, 4);
    std::this_thread::sleep_for(
        std::chrono::seconds(1));  // the answers to the slow readers are being written
    run.Signal(SIGKILL);
    EXPECT_EQ(run.Wait(10), 128 + SIGKILL);
    // The stop its parent's end asked for is held by the slow readers: the grace (5 s) ends it.
    EXPECT_TRUE(EndsWithin(server, 5 + 5)) << "the server outlived its launcher with clients still reading";
  }
  if (!Gone(server)) kill(server, SIGKILL);
  const std::string game = ReadFile(gamePid);
  if (!game.empty()) kill(std::stoi(game), SIGKILL);
  // Shows why the server ended: by noticing that its parent was gone, not by the clean-up kill
  // above, which would leave no such line.
  EXPECT_NE(ReadFile(XdgFile(LocalRedeemServer::kLog)).find("is gone; stopping"), std::string::npos);
  // What it had acknowledged is kept.
  ASSERT_TRUE(EndsWithin(server, 5));
  auto db = redeemserver::SubmissionStore::Open(XdgFile(LocalRedeemServer::kDatabase),
                                                redeemserver::SubmissionStore::Access::ReadOnly);
  EXPECT_EQ(db->CountForDevice("kill-device"), 1);
}

// The test forks a plain shell as the server's parent, leaving the launcher out. The server is
// told which pid to watch through --parent-pid, and its log must show that it saw that process go.
TEST_F(PlayLauncherTest, AServerWhoseParentIsKilledWithoutASignalStopsByItself) {
  // A parent that sets up no parent-death signal: only the server's own watch can notice.
  const std::string log = Out("server.txt");
  const std::string serverPid = Out("server.pid");
  // $$ is the shell's pid even in the background command, and the later `exec` keeps it, so the
  // pid given to the server is the one the test kills. $! is the server's own pid, written to a
  // file because the server is a grandchild of the test.
  const std::string script = "\"$0\" --config " MC_SAMPLE_CONFIG
                             " --key shadow-key-00000 --parent-pid $$ > " +
                             log + " 2>&1 & echo $! > " + serverPid + "; exec sleep 60";
  const pid_t parent = fork();
  if (parent == 0) {
    execl("/bin/sh", "sh", "-c", script.c_str(), MC_SERVER_PROGRAM, nullptr);
    // Reached only if execl fails. _exit leaves at once, so the forked copy neither goes on
    // running tests nor flushes output buffers it shares with the original.
    _exit(127);
  }
  ASSERT_GT(parent, 0);
  ASSERT_TRUE(FilledWithin(serverPid, 10));
  const pid_t server = std::stoi(ReadFile(serverPid));
  // Up to 500 x 20 ms = 10 s for the address to appear, so that the kill meets a server already in
  // service and not one still starting.
  for (int i = 0; i < 500 && ReadFile(log).find("listening on") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(parent, SIGKILL);
  // Until it is reaped the killed shell stays a zombie that still occupies its pid.
  waitpid(parent, nullptr, 0);
  EXPECT_TRUE(EndsWithin(server, 5 + 5)) << ReadFile(log);
  if (!Gone(server)) kill(server, SIGKILL);
  // Nothing held the stop, so the grace never ran out.
  EXPECT_NE(ReadFile(log).find("is gone; stopping"), std::string::npos) << ReadFile(log);
  EXPECT_EQ(ReadFile(log).find("exiting now"), std::string::npos) << ReadFile(log);
}

// Both ways of failing must give exit code 1, a message naming the cause and a hint about starting
// the game directly. The game here would only create a file, so the file's absence proves that it
// was not run.
TEST_F(PlayLauncherTest, AServerThatCannotStartIsReportedAndTheGameDoesNotRun) {
  // A server that never reports its address, and one that ends at once.
  std::ofstream(Out("silent-server")) << "#!/bin/sh\necho $$ > " << Out("silent.pid") << "\nexec sleep 30\n";
  // A file written through a stream has no execute permission, and the launcher has to run this
  // one as a program.
  std::filesystem::permissions(Out("silent-server"), std::filesystem::perms::owner_all);
  struct Case {
    std::string what;
    std::vector<std::string> launcherArgs;
    std::string message;
  };
  std::vector<std::string> missingConfig = LauncherArgs("/bin/sh");
  // The last launcher argument is the configuration's path; a file that does not exist makes the
  // real server end before it listens.
  missingConfig.back() = Out("no-such-config.json");
  std::vector<std::string> silent = LauncherArgs("/bin/sh", Out("silent-server"));
  // The short limit keeps the case quick. The silent server would sleep for 30 s, longer than the
  // 20 s the launcher is given below.
  silent.insert(silent.end(), {"--server-timeout", "0.5"});
  const Case cases[] = {
      {"a server that ends", missingConfig, "ended (exit code 1) before it listened"},
      {"a silent server", silent, "did not report its address within 0.5 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherRun run(c.launcherArgs, {"-c", "touch " + Out("game-ran")}, XdgEnv(), Out("run.txt"));
    EXPECT_EQ(run.Wait(20), 1);
    EXPECT_NE(run.Output().find(c.message), std::string::npos) << run.Output();
    EXPECT_NE(run.Output().find("runs without rewards when started directly"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Out("game-ran")));
  }
  EXPECT_TRUE(Gone(std::stoi(ReadFile(Out("silent.pid"))))) << "the silent server was stopped";
}

// The server runs inside the test process, so its address is known and no launcher started it.
// Three ways of configuring it are tried in turn, and each must bring the game to that server
// while the data folder gets neither a key file nor a database.
TEST_F(PlayLauncherTest, AConfiguredServerIsUsedAndNothingIsStarted) {
  redeemserver::ServerOptions options;
  options.configPath = MC_SAMPLE_CONFIG;
  options.key = "configured-key-1";
  redeemserver::RedeemServer server(options);
  std::string error;
  ASSERT_TRUE(server.Start(&error)) << error;
  server.RunInBackground();
  const std::string settings = R"({"redeem":{"base_url":")" + server.BaseUrl() +
                               R"(","key":"configured-key-1"}})";

  struct Case {
    const char* what;
    std::string settingsFile;  // written with the settings; "" for none
    std::vector<std::string> extraArgs;
    std::map<std::string, std::string> env;
  };
  const std::string own = Out("own-settings.json");
  const Case cases[] = {
      {"settings.json in the data folder", File("settings.json"), {}, {}},
      {"--settings", own, {"--settings", own}, {}},
      {"the environment",
       "",
       {},
       {{"MC_REDEEM_BASE_URL", server.BaseUrl()}, {"MC_REDEEM_KEY", "configured-key-1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case leaves its settings.json in the folder the cases share; left there, it would
    // configure the later ones too and hide a failure of theirs.
    std::filesystem::remove(File("settings.json"));
    if (!c.settingsFile.empty()) std::ofstream(c.settingsFile) << settings;
    std::vector<std::string> args{"--headless", "--after", "4", "--data-dir", Folder()};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    auto env = c.env;
    // emplace does nothing when the name is already present, so the third case keeps its address
    // and key. The other two get empty values, which remove both variables from the launcher's
    // environment.
    env.emplace("MC_REDEEM_BASE_URL", "");
    env.emplace("MC_REDEEM_KEY", "");
    LauncherRun run(LauncherArgs(MC_GAME_PROGRAM), args, env, Out("run.txt"));
    ASSERT_EQ(run.Wait(60), 0) << run.Output();
    EXPECT_NE(run.Output().find("using the redeem server of the settings, " + server.BaseUrl()),
              std::string::npos)
        << run.Output();
    EXPECT_EQ(run.ServerPid(), 0) << run.Output();
    EXPECT_FALSE(std::filesystem::exists(File(LocalRedeemServer::kKeyFile)));
    EXPECT_FALSE(std::filesystem::exists(File(LocalRedeemServer::kDatabase)));
    const std::string log = ReadFile(File("mergecubes.log"));
    EXPECT_NE(log.find("redeem: server " + server.BaseUrl() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Jex is open success with config"), std::string::npos) << log;
    if (!c.settingsFile.empty()) {
      EXPECT_EQ(ReadFile(c.settingsFile), settings) << "the player's file is not touched";
    }
  }
  server.Stop();
}

// Opening a pipe for reading normally blocks until someone opens it for writing. The call
// therefore runs in a thread of its own, so that a blocked open shows up as a failed check and
// does not hang the whole test program.
TEST_F(PlayLauncherTest, APipeInThePlaceOfTheKeyFileIsRefusedNotWaitedOn) {
  const std::string path = File(LocalRedeemServer::kKeyFile);
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::string error;
  std::optional<std::string> key;
  std::thread reader([&] {
    key = LocalRedeemServer::LoadOrCreateKey(Folder(), &error);
    done = true;
  });
  // Gives the call 100 x 50 ms = 5 s.
  for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Taken before the pipe is opened for writing, because that frees a blocked reader, which would
  // then set `done` as if it had answered by itself.
  const bool answered = done;
  if (!answered) close(open(path.c_str(), O_WRONLY));  // meets the blocked open, so it goes on
  // The thread writes `key` and `error` without a lock; they may be read only after the join.
  reader.join();
  EXPECT_TRUE(answered) << "the launcher waited on the pipe";
  EXPECT_FALSE(key);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(PlayLauncherTest, TheKeyFileIsMadeOnceKeptPrivateAndMendedWhenDamaged) {
  const std::string path = File(LocalRedeemServer::kKeyFile);
  std::string error;
  auto made = LocalRedeemServer::LoadOrCreateKey(Folder(), &error);
  ASSERT_TRUE(made) << error;
  EXPECT_EQ(made->size(), 16u);
  EXPECT_EQ(Mode(path), 0600);
  auto again = LocalRedeemServer::LoadOrCreateKey(Folder(), &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(*again, *made);

  // Opened up by hand, with a line break after it: read as it is, narrowed to the owner again.
  std::ofstream(path) << *made << "\n";
  // Needed as a step of its own: rewriting an existing file keeps its mode, which would still be
  // 0600.
  chmod(path.c_str(), 0644);
  auto narrowed = LocalRedeemServer::LoadOrCreateKey(Folder(), &error);
  ASSERT_TRUE(narrowed) << error;
  EXPECT_EQ(*narrowed, *made);
  EXPECT_EQ(Mode(path), 0600);

  // Three of these have the wrong length (0, 5 and 17 characters). The last has the right 16 but
  // contains spaces, so a check of the length alone would accept it.
  for (const char* damaged : {"", "short", "seventeen-chars!!", "with space 12345"}) {
    SCOPED_TRACE(damaged);
    std::ofstream(path) << damaged;
    auto mended = LocalRedeemServer::LoadOrCreateKey(Folder(), &error);
    ASSERT_TRUE(mended) << error;
    EXPECT_EQ(mended->size(), 16u);
    EXPECT_NE(*mended, damaged);
    // The file must hold exactly the key returned, with nothing left of the damaged text and no
    // line break; otherwise the next run could read another key.
    EXPECT_EQ(ReadFile(path), *mended);
    EXPECT_EQ(Mode(path), 0600);
  }
}

}  // namespace
