// The SQLite store: values survive reopening, damaged files are moved aside, and a process
// killed in the middle of writes leaves every key at its old or its new value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "platform/store/sqlite_store.h"

namespace {

std::string TempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("molbane-store-" + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

TEST(SqliteStore, ValuesSurviveReopeningAndKeepTheirKinds) {
  const std::string file = TempDir("reopen") + "/prefs.sqlite";
  {
    platform::SqliteStore s(file);
    ASSERT_TRUE(s.IsOpen());
    s.SetString("name", "사과");
    s.SetInt("apple", -7);
    s.SetFloat("volume", 0.25f);
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
  }
  platform::SqliteStore s(file);
  EXPECT_EQ(s.GetString("name").value_or(""), "사과");
  EXPECT_EQ(s.GetInt("apple").value_or(0), -7);
  EXPECT_FLOAT_EQ(s.GetFloat("volume").value_or(0), 0.25f);
  EXPECT_FALSE(s.GetString("apple"));  // an integer is not read as a text
  EXPECT_FALSE(s.HasKey("gone"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("name"));
}

TEST(SqliteStore, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  const std::string dir = TempDir("broken");
  const std::string file = dir + "/prefs.sqlite";
  std::ofstream(file) << "this is not a database, just some text that is long enough......";
  engine::LogCapture log;
  platform::SqliteStore s(file);
  ASSERT_TRUE(s.IsOpen());
  s.SetInt("k", 3);
  EXPECT_EQ(s.GetInt("k").value_or(0), 3);
  EXPECT_TRUE(log.Contains("moved aside"));
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    aside += e.path().filename().string().find(".broken-") != std::string::npos;
  EXPECT_EQ(aside, 1);
}

TEST(SqliteStore, KilledWriterLeavesOldOrNewValues) {
  const std::string file = TempDir("kill") + "/prefs.sqlite";
  constexpr int kKeys = 20;
  {
    platform::SqliteStore s(file);
    for (int k = 0; k < kKeys; ++k) s.SetString("k" + std::to_string(k), "v0-" + std::to_string(k));
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::SqliteStore s(file);
    for (int round = 1;; ++round)
      for (int k = 0; k < kKeys; ++k)
        s.SetString("k" + std::to_string(k), "v" + std::to_string(round) + "-" + std::to_string(k) +
                                                 std::string(200, 'x'));
  }
  usleep(150 * 1000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  platform::SqliteStore s(file);
  for (int k = 0; k < kKeys; ++k) {
    const std::string v = s.GetString("k" + std::to_string(k)).value_or("missing");
    const std::string tail = "-" + std::to_string(k);
    // Either the first value or one whole later value for this very key.
    const bool whole = v == "v0" + tail || (v.rfind("v", 0) == 0 && v.find(tail + std::string(200, 'x')) != std::string::npos);
    EXPECT_TRUE(whole) << "k" << k << " = " << v.substr(0, 40);
  }
}

}  // namespace
