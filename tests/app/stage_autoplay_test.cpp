// The real program plays a stage of the hundred-word mode by itself: from the lobby's stage
// button through the stage select and the board to the result, which is stored and opens the
// next stage; a stage that is still locked is not played. The build passes the program's path
// in MOLBANE_BIN.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/run_command.h"

namespace {

Ran RunMolbane(const std::string& args) {
  const char* bin = std::getenv("MOLBANE_BIN");
  return bin ? RunCommand(std::string(bin) + " " + args) : Ran{};
}

class StageAutoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("MOLBANE_BIN")) GTEST_SKIP() << "MOLBANE_BIN is not set";
    dir = std::filesystem::temp_directory_path() / ("molbane-stage-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(StageAutoplay, ClearsAStageStoresItAndOpensTheNext) {
  const std::string store = "--headless --data-dir " + dir.string() + " --seed 7 ";
  const Ran first = RunMolbane(store + "--autoplay-stage 1");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_NE(first.out.find("stage select: 0 / 100 ( 0% ) -> stage 1"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("stage 1 cleared, grade "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("stage 2 open"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("stage select: 1 / 100 ( 1% )"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("autoplay: 1 of 1 rounds played, 1 won"), std::string::npos) << first.out;

  // The next run finds the clear in the store and plays stage 2; stage 4 is still locked.
  const Ran second = RunMolbane(store + "--autoplay-stage 2");
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_NE(second.out.find("stage select: 1 / 100 ( 1% ) -> stage 2"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("stage select: 2 / 100 ( 2% )"), std::string::npos) << second.out;
  const Ran locked = RunMolbane(store + "--autoplay-stage 4");
  EXPECT_EQ(locked.exitCode, 0) << locked.out;
  EXPECT_NE(locked.out.find("stage 4 is locked"), std::string::npos) << locked.out;
}

TEST_F(StageAutoplay, RefusesABadStageNumber) {
  const Ran ran = RunMolbane("--headless --memory-store --autoplay-stage 0");
  EXPECT_NE(ran.exitCode, 0);
  EXPECT_NE(ran.out.find("--autoplay-stage"), std::string::npos) << ran.out;
}
