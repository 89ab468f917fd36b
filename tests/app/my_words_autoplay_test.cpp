// The real program plays rounds of the learner's own words by itself: a word file read with
// --import-words, the lobby's my-words button, a board of the file's words, the history kept
// between runs; a file of one word is refused with the game's message. The build passes the
// program's path in MOLBANE_BIN.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/run_command.h"

namespace {

Ran RunMolbane(const std::string& args) {
  const char* bin = std::getenv("MOLBANE_BIN");
  return bin ? RunCommand(std::string(bin) + " " + args) : Ran{};
}

class MyWordsAutoplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("MOLBANE_BIN")) GTEST_SKIP() << "MOLBANE_BIN is not set";
    dir = std::filesystem::temp_directory_path() / ("molbane-mywords-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string WordFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
  }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(MyWordsAutoplay, PlaysFiveWordsOnASmallerBoardAndRemembersThem) {
  const std::string deck = WordFile("deck.txt", "apple\t사과\nriver\t강\nhouse\t집\nwindow\t창문\nbread\t빵\n");
  const std::string store = "--headless --data-dir " + (dir / "data").string() + " --seed 7 ";
  const Ran first = RunMolbane(store + "--import-words " + deck + " --autoplay 1 --my-words");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  EXPECT_NE(first.out.find("lobby: 5 words of my own -> my words"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("round 1: my words, 5 words: "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("success after "), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("level 200, apples 103"), std::string::npos) << first.out << "\nthe level stays";
  EXPECT_NE(first.out.find("words in the history 5"), std::string::npos) << first.out;

  // The words and their history are in the store: the next run plays them without the file.
  const Ran second = RunMolbane(store + "--autoplay 1 --my-words");
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_NE(second.out.find("round 1: my words, 5 words: "), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("words in the history 5"), std::string::npos) << second.out;
}

TEST_F(MyWordsAutoplay, OneWordIsRefusedAndTheSwitchNeedsAutoplay) {
  const std::string one = WordFile("one.txt", "apple\t사과\n");
  const Ran ran = RunMolbane("--headless --memory-store --lang en --import-words " + one + " --autoplay 1 --my-words");
  EXPECT_EQ(ran.exitCode, 0) << ran.out;
  EXPECT_NE(ran.out.find("my words: no round started: A round of your words needs at least two words"), std::string::npos)
      << ran.out;
  EXPECT_NE(ran.out.find("0 of 1 rounds played"), std::string::npos) << ran.out;

  const Ran alone = RunMolbane("--headless --memory-store --my-words");
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_NE(alone.out.find("--my-words goes with --autoplay"), std::string::npos) << alone.out;
}
