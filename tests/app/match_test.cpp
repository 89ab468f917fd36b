// Matches between two real game instances through a real Mosquitto broker started with the
// shipped configuration (its password file made here, its access rules as shipped): a whole
// headless match, a player killed mid-round, and what the access rules let a client do.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_command.h"
#include "engine/json.h"
#include "platform/store/sqlite_store.h"
#include "progress/player_info.h"
#ifdef MOLBANE_HAVE_MQTT
#include "platform/mqtt/mqtt_room_service.h"
#endif

// Runs real game processes against a real broker and judges them by their logs and by the SQLite
// store each one leaves behind. The fixture's SetUp writes the password file, then the
// configuration, and starts the broker; Play can only be used after that, since it needs the port
// and the passwords. Each player has its own config folder, data folder and log, so two instances
// on one machine share nothing but the broker. Tests wait for a log line or for the process to end
// before they read a store. The last test leaves the game out and talks to the broker directly
// through the room service.
extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool HaveTool(const std::string& name) { return RunCommand("command -v " + name + " >/dev/null").exitCode == 0; }

// Binding to port 0 makes the kernel pick an unused port, and getsockname reads back which one.
// The socket is closed again so that the broker can bind the same number.
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// Tries a plain TCP connection and drops it at once; success only means that something is
// listening, with no MQTT exchanged.
bool PortOpen(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(s);
  return ok;
}

// A shell command in the background, its output in `log`.
pid_t Spawn(const std::string& command, const fs::path& log) {
  // With `exec` the shell turns into the command, so the pid returned is the program's own.
  // Without it a later kill could end only the shell and leave the game or broker running.
  const std::string line = "exec " + command + " > '" + log.string() + "' 2>&1";
  const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t pid = -1;
  posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ);
  return pid;
}

// A file that does not exist yet reads as "", so a log can be polled before its process has
// created it.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits for the process to end (true) or the time to pass (false).
bool WaitExit(pid_t pid, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    int status = 0;
    // WNOHANG returns 0 while the child still runs and its pid once it has ended. That success
    // also reaps the child, so the pid must not be signalled or waited for afterwards. The status
    // is not looked at: a crash counts as an end too.
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Reads the whole log again every 50 ms, so text written before the call is found as well. False
// means the time ran out.
bool WaitFor(const fs::path& log, const std::string& text, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    if (Read(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Returns the first capture group of the first match, or "" without a match; the pattern therefore
// needs a group.
std::string Grab(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

// A broker from config/mosquitto/ on a free port, with players `names` (password "pw-NAME-<pid>").
struct Broker : testing::Test {
  fs::path dir;
  int port = 0;
  // Stays -1 until the broker is spawned. TearDown also runs after a skipped or failed SetUp and
  // uses this to tell whether there is a broker to stop.
  pid_t broker = -1;
  // Processes that TearDown must still kill. A test that has already reaped its players clears the
  // list, because the system may give an old pid to another process.
  std::vector<pid_t> games;

  void SetUp() override {
    if (!std::getenv("MOLBANE_BIN")) GTEST_SKIP() << "MOLBANE_BIN is not set";
    // The sbin folder is often not on an ordinary user's PATH, so the full path is tried as well.
    if (!HaveTool("mosquitto") && !fs::exists("/usr/sbin/mosquitto")) GTEST_SKIP() << "no mosquitto (scripts/setup.sh --test)";
    if (!HaveTool("mosquitto_passwd")) GTEST_SKIP() << "no mosquitto_passwd";
    dir = fs::temp_directory_path() / ("molbane-match-" + std::to_string(getpid()) + "-" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path passwords = dir / "passwd";
    // `-c` starts a new password file, so it is passed for the first name only; used again for bob
    // it would throw ann's entry away.
    for (const char* name : {"ann", "bob", "eve"})
      ASSERT_EQ(RunCommand("mosquitto_passwd -b " + std::string(fs::exists(passwords) ? "" : "-c ") + "'" + passwords.string() +
                           "' " + name + " " + Password(name))
                    .exitCode,
                0);
    // The shipped configuration, with this test's listener, files and (as root) user.
    port = FreePort();
    std::ifstream shipped(std::string(MOLBANE_SOURCE_DIR) + "/config/mosquitto/molbane.conf");
    ASSERT_TRUE(shipped) << "config/mosquitto/molbane.conf is missing";
    std::ofstream conf(dir / "molbane.conf");
    for (std::string line; std::getline(shipped, line);) {
      if (line.rfind("listener ", 0) == 0) line = "listener " + std::to_string(port) + " 127.0.0.1";
      else if (line.rfind("password_file ", 0) == 0) line = "password_file " + passwords.string();
      else if (line.rfind("acl_file ", 0) == 0) line = "acl_file " + std::string(MOLBANE_SOURCE_DIR) + "/config/mosquitto/molbane.acl";
      conf << line << "\n";
    }
    // Mosquitto started as root switches to an unprivileged user by default, who may be unable to
    // read the files root made here.
    if (getuid() == 0) conf << "user root\n";
    // Flushes the file to disk before the broker reads it.
    conf.close();
    const std::string exe = fs::exists("/usr/sbin/mosquitto") ? "/usr/sbin/mosquitto" : "mosquitto";
    broker = Spawn(exe + " -c '" + (dir / "molbane.conf").string() + "'", dir / "broker.log");
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (!PortOpen(port) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(PortOpen(port)) << Read(dir / "broker.log");
  }
  void TearDown() override {
    for (pid_t pid : games) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    if (broker > 0) kill(broker, SIGTERM), waitpid(broker, nullptr, 0);
    // After a failure the folder is kept, with its logs and stores, for inspection. The path is
    // still empty when SetUp skipped early.
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
  }
  static std::string Password(const std::string& name) { return "pw-" + name + "-" + std::to_string(getpid()); }

  // A headless match as `name`: the broker and the player's name and password come from the
  // player's settings file, the record goes to the player's own store.
  pid_t Play(const std::string& name, int seed) {
    const fs::path config = dir / name / "config", data = dir / name / "data";
    fs::create_directories(config / "molbane");
    fs::create_directories(data);
    // The temporary stream is closed at the end of this statement, so the settings are complete
    // before the game starts.
    std::ofstream(config / "molbane" / "settings.json")
        << R"({"match": {"host": "127.0.0.1", "port": )" << port << R"(, "user": ")" << name << R"(", "password": ")"
        << Password(name) << "\"}}";
    const pid_t pid = Spawn("env XDG_CONFIG_HOME='" + config.string() + "' " + std::getenv("MOLBANE_BIN") +
                                " --headless --autoplay --match --seed " + std::to_string(seed) + " --data-dir '" + data.string() + "'",
                            Log(name));
    games.push_back(pid);
    return pid;
  }
  fs::path Log(const std::string& name) const { return dir / (name + ".log"); }

  // The match record kept in the player's store.
  QOR::PvpInfo StoredRecord(const std::string& name) {
    // Call this after the game has ended, when its record is written. A value missing from the
    // store comes back as -1, which cannot be mistaken for a real count of 0.
    platform::SqliteStore store((dir / name / "data" / "prefs.sqlite").string());
    const engine::Json record = engine::ParseJson(store.GetString("MorvanePlayerInfo").value_or(""));
    QOR::PvpInfo pvp(-1, -1, -1);
    if (record.is_object() && record.contains("_pvpInfo")) {
      const engine::Json& p = record["_pvpInfo"];
      pvp = QOR::PvpInfo(static_cast<int32_t>(engine::ReadInt(p, "_elo").value_or(-1)),
                         static_cast<int32_t>(engine::ReadInt(p, "_winCount").value_or(-1)),
                         static_cast<int32_t>(engine::ReadInt(p, "_loseCount").value_or(-1)));
    }
    return pvp;
  }
};

TEST_F(Broker, TwoInstancesPlayAWholeMatchOnTheSameBoardAndStoreTheirRatings) {
  const pid_t ann = Play("ann", 11);
  const pid_t bob = Play("bob", 12);
  ASSERT_TRUE(WaitExit(ann, 40)) << Read(Log("ann"));
  // Both play the same match, so once ann has finished bob needs only a short extra wait.
  ASSERT_TRUE(WaitExit(bob, 10)) << Read(Log("bob"));
  games.clear();
  const std::string a = Read(Log("ann")), b = Read(Log("bob"));
  // The same seed and words on both sides.
  const std::string annRound = Grab(a, "match: (round on seed [^\n]*)"), bobRound = Grab(b, "match: (round on seed [^\n]*)");
  // Two empty strings would pass the comparison below, so a round must be present first.
  ASSERT_FALSE(annRound.empty()) << a << "\n---- bob:\n" << b << "\n---- broker:\n" << Read(dir / "broker.log");
  EXPECT_EQ(annRound, bobRound);
  // One wins, the other loses; the winner's rating rises, the loser's falls, both stored.
  const bool annWon = a.find("match: result: win") != std::string::npos;
  // Without a win in ann's log bob is taken as the winner, and the two checks below then test that
  // guess. If both claimed a win, bob would be the supposed loser and his log would lack "lose".
  const std::string winner = annWon ? "ann" : "bob", loser = annWon ? "bob" : "ann";
  EXPECT_NE(Read(Log(winner)).find("match: result: win"), std::string::npos) << a << b;
  EXPECT_NE(Read(Log(loser)).find("match: result: lose"), std::string::npos) << a << b;
  const QOR::PvpInfo w = StoredRecord(winner), l = StoredRecord(loser);
  // 1016 and 984 lie 16 either side of 1000: the winner gains exactly what the loser gives up.
  EXPECT_EQ(w._elo, 1016);
  EXPECT_EQ(w._winCount, 1);
  EXPECT_EQ(w._loseCount, 0);
  EXPECT_EQ(l._elo, 984);
  EXPECT_EQ(l._winCount, 0);
  EXPECT_EQ(l._loseCount, 1);
  EXPECT_EQ(a.find("password"), a.find("without a password")) << "a password reached the output";
  EXPECT_EQ(a.find(Password("ann")), std::string::npos);
}

TEST_F(Broker, APlayerKilledMidRoundGivesTheOtherTheWinWithinThePresenceTimeout) {
  const pid_t ann = Play("ann", 21);
  const pid_t bob = Play("bob", 22);
  ASSERT_TRUE(WaitFor(Log("bob"), "match: round on seed", 20)) << Read(Log("bob"));
  // SIGKILL cannot be caught, so bob has no chance to announce that he is leaving.
  kill(bob, SIGKILL);
  const auto killed = Clock::now();
  // The wait is a little longer than the 7.5 s limit below, so a win after 7.7 s is still found
  // and then fails on its time.
  ASSERT_TRUE(WaitFor(Log("ann"), "match: result: win (the other vanished)", 8)) << Read(Log("ann"));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 7.5);  // 1.5 x the keep-alive at most
  ASSERT_TRUE(WaitExit(ann, 10));
  games.clear();
  EXPECT_EQ(StoredRecord("ann")._winCount, 1);
}

#ifdef MOLBANE_HAVE_MQTT
// Connects as `name` and waits until the broker answers.
std::unique_ptr<engine::IRoomService> Connect(int port, const std::string& name, const std::string& password) {
  engine::RoomSettings s;
  s.host = "127.0.0.1";
  s.port = port;
  s.user = name;
  s.password = password;
  auto service = platform::MakeMqttRoomService(s);
  service->Connect(name, "molbane/v1/presence/" + name, R"({"v":1,"call":"_GoneRpc"})");
  const auto until = Clock::now() + std::chrono::seconds(5);
  // The loop also ends on a refusal, so the caller must check State() itself.
  while (service->State() == engine::RoomConnection::Connecting && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return service;
}

// Sleeps the full time before its single Poll instead of returning at the first message, so
// unwanted messages have time to show up too.
std::vector<engine::RoomMessage> Collect(engine::IRoomService& s, double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  std::vector<engine::RoomMessage> got;
  s.Poll(got);
  return got;
}

TEST_F(Broker, TheAccessRulesLetAClientWriteOnlyUnderItsOwnName) {
  auto wrong = Connect(port, "eve", "not-her-password");
  EXPECT_NE(wrong->State(), engine::RoomConnection::Online);
  EXPECT_NE(wrong->Problem().find("refused"), std::string::npos) << wrong->Problem();

  auto ann = Connect(port, "ann", Password("ann"));
  auto eve = Connect(port, "eve", Password("eve"));
  ASSERT_EQ(ann->State(), engine::RoomConnection::Online);
  ASSERT_EQ(eve->State(), engine::RoomConnection::Online);
  // `+` matches exactly one topic level, so ann would receive any sender's message in her room,
  // including the forged ones if the broker let them through.
  ann->Subscribe("molbane/v1/rooms/ann/+");
  ann->Subscribe("molbane/v1/queue/+");
  // Gives the broker time to take the subscriptions; a message published earlier could be missed,
  // the permitted one included.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  eve->Publish("molbane/v1/rooms/ann/bob", "as bob", false);  // in another's name: dropped
  eve->Publish("molbane/v1/queue/bob", "as bob", false);
  eve->Publish("molbane/v1/other/ann", "outside the tree", false);
  // The one permitted message proves that the path from eve to ann works. Without it, receiving
  // nothing could just as well mean a dead connection.
  eve->Publish("molbane/v1/rooms/ann/eve", "as herself", false);
  const std::vector<engine::RoomMessage> got = Collect(*ann, 0.5);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].topic, "molbane/v1/rooms/ann/eve");
  EXPECT_EQ(got[0].payload, "as herself");
}
#endif

}  // namespace
