// The SQLite store: values survive reopening, damaged files are moved aside with their
// journals and nothing else is, and a process killed in the middle of writes leaves every
// key at its old or its new value. (Disks and locks that fail: store_faults_test.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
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
    s.SetMany({{"together", std::string("one")}, {"count", int32_t{2}}, {"apple", int32_t{-8}}});
  }
  platform::SqliteStore s(file);
  EXPECT_EQ(s.GetString("name").value_or(""), "사과");
  EXPECT_EQ(s.GetInt("apple").value_or(0), -8);  // the later write of the key wins
  EXPECT_EQ(s.GetString("together").value_or(""), "one");
  EXPECT_EQ(s.GetInt("count").value_or(0), 2);
  EXPECT_FLOAT_EQ(s.GetFloat("volume").value_or(0), 0.25f);
  EXPECT_FALSE(s.GetString("apple"));  // an integer is not read as a text
  EXPECT_FALSE(s.HasKey("gone"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("name"));
}

// An integer written past 32 bits by another program (an editor, an older version) reads at
// the nearer end of the 32-bit range instead of being cut to its low bits.
TEST(SqliteStore, WideIntegersAreHeldIntoThirtyTwoBits) {
  const std::string file = TempDir("wide") + "/prefs.sqlite";
  {
    platform::SqliteStore s(file);
    s.SetInt("Apple", 1);
    s.SetInt("low", 1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = 3000000000 WHERE key = 'Apple';"
                             "UPDATE kv SET value = -3000000000 WHERE key = 'low';", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  platform::SqliteStore s(file);
  EXPECT_EQ(s.GetInt("Apple").value_or(0), INT32_MAX);  // cut, it would be -1294967296
  EXPECT_EQ(s.GetInt("low").value_or(0), INT32_MIN);
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A store with many values whose last writer was killed: its newest change (a table of its
// own, so no page of the values) is only in the -wal, and the -shm is left beside it.
void FillAndLeaveJournals(const std::string& file) {
  {
    platform::SqliteStore s(file);
    for (int k = 0; k < 400; ++k) s.SetString("k" + std::to_string(k), std::string(100, 'v'));
  }
  pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE newest (v); INSERT INTO newest VALUES (1);", nullptr, nullptr, nullptr);
    _exit(0);  // no close: no checkpoint, the journals stay
  }
  waitpid(child, nullptr, 0);
}

// Overwrites `length` bytes at `offset` (4096 * (n - 1), 4096: all of page n).
void Scribble(const std::string& file, long offset, size_t length) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f << std::string(length, '\x5a');
}

TEST(SqliteStore, OnlyADamagedFileIsMovedAsideWithItsJournalsBesideIt) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& file);
    bool journals;  // -wal and -shm lie beside the file
  };
  const Case cases[] = {
      {"text instead of a database",
       [](const std::string& f) { std::ofstream(f) << "this is not a database, just some text that is long enough......"; },
       false},
      {"a damaged page that only quick_check finds",
       [](const std::string& f) {
         {
           platform::SqliteStore s(f);
           for (int k = 0; k < 400; ++k) s.SetString("k" + std::to_string(k), std::string(100, 'v'));
         }
         Scribble(f, 4096 * 3, 4096);
       },
       false},
      {"a damaged page beside a killed writer's journals",
       [](const std::string& f) {
         FillAndLeaveJournals(f);
         Scribble(f, 4096 * 3, 4096);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = TempDir("broken");
    const std::string file = dir + "/prefs.sqlite";
    c.damage(file);
    const std::string wal = c.journals ? Bytes(file + "-wal") : "";
    if (c.journals) {
      ASSERT_FALSE(wal.empty());
      ASSERT_TRUE(std::filesystem::exists(file + "-shm"));
    }
    engine::LogCapture log;
    {
      platform::SqliteStore s(file);
      ASSERT_TRUE(s.IsOpen());
      EXPECT_TRUE(s.CanSave());
      s.SetInt("k", 3);
      EXPECT_EQ(s.GetInt("k").value_or(0), 3);
      EXPECT_FALSE(s.HasKey("k1"));  // a fresh store
    }
    EXPECT_TRUE(log.Contains("moved aside")) << log.Text();
    std::string aside;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.find(".broken-") != std::string::npos && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        aside = e.path().string();
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(log.Contains(aside)) << log.Text();
    EXPECT_EQ(std::filesystem::exists(aside + "-wal"), c.journals);
    EXPECT_EQ(std::filesystem::exists(aside + "-shm"), c.journals);
    if (c.journals) EXPECT_EQ(Bytes(aside + "-wal"), wal);
    // The fresh store reopens as it was left.
    platform::SqliteStore again(file);
    EXPECT_EQ(again.GetInt("k").value_or(0), 3);
  }
}

TEST(SqliteStore, DamagedFilesMovedAsideInTheSameSecondAreAllKept) {
  const std::string dir = TempDir("twice");
  const std::string file = dir + "/prefs.sqlite";
  for (const char* text : {"first damaged text, long enough to be read as a header......",
                           "second damaged text, long enough to be read as a header....."}) {
    std::ofstream(file, std::ios::trunc) << text;
    platform::SqliteStore s(file);
  }
  std::set<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".broken-") != std::string::npos) kept.insert(Bytes(e.path().string()));
  EXPECT_EQ(kept.size(), 2u);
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
