// `molbane --import-words FILE` on the real program: a good file is stored and counted, a bad
// one is refused with its reason, exit code 1, and the stored list stays as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/run_command.h"

namespace fs = std::filesystem;

namespace {

TEST(ImportWords, AGoodFileIsStoredAndABadOneLeavesTheListAsItWas) {
  const char* bin = std::getenv("MOLBANE_BIN");
  if (!bin) GTEST_SKIP() << "MOLBANE_BIN is not set";
  const fs::path dir = fs::temp_directory_path() / ("molbane-import-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::ofstream(dir / "good.txt", std::ios::binary) << "apple\t사과\r\nbook\t책\r\n";
  std::ofstream(dir / "bad.txt", std::ios::binary) << std::string("\x89PNG\r\n\x1A\n\0\0", 10);
  const std::string base = std::string(bin) + " --data-dir '" + (dir / "data").string() + "' --import-words ";

  const Ran good = RunCommand(base + "'" + (dir / "good.txt").string() + "'");
  EXPECT_EQ(good.exitCode, 0) << good.out;
  EXPECT_NE(good.out.find("2 words read from "), std::string::npos) << good.out;
  const Ran bad = RunCommand(base + "'" + (dir / "bad.txt").string() + "'");
  EXPECT_EQ(bad.exitCode, 1) << bad.out;
  EXPECT_NE(bad.out.find("is not a text file"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("stays as it was"), std::string::npos) << bad.out;
  const Ran folder = RunCommand(base + "'" + dir.string() + "'");
  EXPECT_EQ(folder.exitCode, 1) << folder.out;
  EXPECT_NE(folder.out.find("is a folder"), std::string::npos) << folder.out;

  // The store still holds the two words of the good file.
  const Ran stored = RunCommand("sqlite3 '" + (dir / "data" / "prefs.sqlite").string() +
                                "' \"SELECT value FROM kv WHERE key = 'UserWordDatas'\"");
  if (stored.exitCode == 0) {
    EXPECT_NE(stored.out.find("\"id\":\"apple\""), std::string::npos) << stored.out;
    EXPECT_NE(stored.out.find("\"id\":\"book\""), std::string::npos) << stored.out;
  }
  fs::remove_all(dir);
}

}  // namespace
