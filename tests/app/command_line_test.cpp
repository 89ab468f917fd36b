// The real program from its command line: every launch deals new boards unless a seed is
// given, the seed switch takes any 32-bit value, a measurement leaves the player's store
// alone, every switch refuses a bad value by name, and a frame that cannot be written fails
// the run. The build passes the program's path in MOLBANE_BIN.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/run_command.h"

namespace {

Ran RunMolbane(const std::string& args) {
  const char* bin = std::getenv("MOLBANE_BIN");
  return bin ? RunCommand(std::string(bin) + " " + args) : Ran{};
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("MOLBANE_BIN")) GTEST_SKIP() << "MOLBANE_BIN is not set";
  }
};

TEST_F(CommandLine, LaunchesDealDifferentlyAndTheSameSeedReplaysARun) {
  const std::string autoplay = "--headless --memory-store --autoplay 1";
  const Ran a = RunMolbane(autoplay), b = RunMolbane(autoplay);
  ASSERT_EQ(a.exitCode, 0) << a.out;
  ASSERT_EQ(b.exitCode, 0) << b.out;
  EXPECT_NE(a.out, b.out);
  EXPECT_EQ(FirstLine(a.out).rfind("seed ", 0), 0u) << a.out;

  const Ran c = RunMolbane(autoplay + " --seed -5"), d = RunMolbane(autoplay + " --seed -5");
  ASSERT_EQ(c.exitCode, 0) << c.out;
  EXPECT_EQ(c.out, d.out);
  EXPECT_EQ(FirstLine(c.out), "seed -5 (replay with --seed -5)");

  // The printed seed of a plain run replays it.
  const std::string printed = FirstLine(a.out).substr(5, FirstLine(a.out).find(' ', 5) - 5);
  EXPECT_EQ(RunMolbane(autoplay + " --seed " + printed).out, a.out);
}

TEST_F(CommandLine, SeedTakesEveryThirtyTwoBitValue) {
  struct Case {
    const char* given;
    const char* printed;  // nullptr: refused
  };
  const Case cases[] = {{"0", "0"},
                        {"-2147483648", "-2147483648"},
                        {"2147483647", "2147483647"},
                        {"4294967295", "-1"},  // the unsigned spelling of -1
                        {"4294967296", nullptr},
                        {"-2147483649", nullptr},
                        {"12x", nullptr}};
  for (const Case& c : cases) {
    const Ran ran = RunMolbane(std::string("--headless --memory-store --frames 1 --autoplay 1 --seed ") + c.given);
    if (!c.printed) {
      EXPECT_EQ(ran.exitCode, 2) << c.given << ": " << ran.out;
      EXPECT_NE(ran.out.find("--seed needs a 32-bit number"), std::string::npos) << ran.out;
      continue;
    }
    EXPECT_EQ(ran.exitCode, 0) << c.given << ": " << ran.out;
    EXPECT_EQ(FirstLine(ran.out), std::string("seed ") + c.printed + " (replay with --seed " + c.printed + ")");
  }
}

TEST_F(CommandLine, MeasurementLeavesThePlayersStoreAlone) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("molbane-measure-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Ran ran = RunMolbane("--measure --data-dir " + dir.string());
  EXPECT_EQ(ran.exitCode, 0) << ran.out;
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "the measurement wrote into " << dir;
  std::filesystem::remove_all(dir);
}

// Each bad value stops the program before it runs: exit code 2 and a first line that names
// the switch. The trailing "--headless --memory-store --frames 1" would otherwise run a frame
// and exit 0, so an accepted value shows as a failure here.
TEST_F(CommandLine, EveryBadSwitchValueExitsTwoNamingTheSwitch) {
  struct Case {
    const char* args;
    const char* named;
  };
  const Case cases[] = {
      {"--frames 99999999999999999999", "--frames"},
      {"--frames -1", "--frames"},
      {"--frames 5x", "--frames"},
      {"--frames ' 5'", "--frames"},
      {"--autoplay 0", "--autoplay"},
      {"--autoplay -3", "--autoplay"},
      {"--autoplay 99999999999", "--autoplay"},
      {"--autoplay two", "--autoplay"},
      {"--seed 99999999999999999999", "--seed"},
      {"--window 4294967360x100", "--window"},
      {"--window 100x100junk", "--window"},
      {"--window 100x", "--window"},
      {"--window 63x100", "--window"},
      {"--window 100x9000", "--window"},
      {"--window -100x100", "--window"},
      {"--lang xx", "--lang"},
      {"--test-language xx", "--test-language"},
      {"--data-dir ''", "--data-dir"},
      {"--screenshot ''", "--screenshot"},
      {"--dump ''", "--dump"},
      {"--write-sounds ''", "--write-sounds"},
      {"--scene-shot ''", "--scene-shot"},
      {"--scene-shot nowhere", "--scene-shot"},
      {"--scene-shot 'lobby, play'", "--scene-shot"},
      {"--dump /nonexistent-molbane-folder/frame.txt", "--dump"},
      {"--screenshot /nonexistent-molbane-folder/frame.png", "--screenshot"},
      {"--dump /tmp", "--dump"},
      {"--no-such-switch", "--no-such-switch"},
  };
  for (const Case& c : cases) {
    const Ran ran = RunMolbane(std::string(c.args) + " --headless --memory-store --frames 1");
    EXPECT_EQ(ran.exitCode, 2) << c.args << ": " << ran.out;
    const std::string first = FirstLine(ran.out);
    EXPECT_EQ(first.rfind("molbane: ", 0), 0u) << c.args << ": " << ran.out;
    EXPECT_NE(first.find(c.named), std::string::npos) << c.args << ": " << ran.out;
  }
  // A switch at the end without its value says what it needs.
  const Ran missing = RunMolbane("--headless --frames");
  EXPECT_EQ(missing.exitCode, 2) << missing.out;
  EXPECT_NE(FirstLine(missing.out).find("--frames needs"), std::string::npos) << missing.out;
}

// Good values still pass: the edges of each range, the optional round count, "other".
TEST_F(CommandLine, GoodSwitchValuesRun) {
  const char* cases[] = {"--window 64x8192", "--window 540x960", "--frames 0", "--test-language other",
                         "--test-language ja", "--lang es", "--autoplay --frames 1", "--autoplay 1"};
  for (const char* args : cases) {
    const Ran ran = RunMolbane(std::string("--headless --memory-store --frames 1 ") + args);
    EXPECT_EQ(ran.exitCode, 0) << args << ": " << ran.out;
  }
}

// The draw list lands in its file; a file that cannot be written (the disk is full) fails the
// run with a message after it.
TEST_F(CommandLine, DumpIsWrittenOrTheRunFails) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("molbane-dump-" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(file);
  const Ran ran = RunMolbane("--headless --memory-store --frames 2 --dump " + file.string());
  EXPECT_EQ(ran.exitCode, 0) << ran.out;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << "no draw list in " << file;
  std::filesystem::remove(file);

  if (std::filesystem::exists("/dev/full")) {
    const Ran full = RunMolbane("--headless --memory-store --frames 1 --dump /dev/full");
    EXPECT_NE(full.exitCode, 0) << full.out;
    EXPECT_NE(full.out.find("--dump: could not write /dev/full"), std::string::npos) << full.out;
  }
}

}  // namespace
