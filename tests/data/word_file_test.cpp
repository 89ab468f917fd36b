// The word-file reader on real files: what a player's editor writes is read, everything else is
// refused with its reason and gives no words, and no file is taken in one piece bigger than a
// step (a frame's worth of work).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/word_file.h"
#include "engine/kv_store.h"

namespace fs = std::filesystem;

namespace {

class WordFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("molbane-words-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  fs::path dir_;
};

TEST_F(WordFile, GoodAndBadFilesAsOneTable) {
  const std::string longLine = "apple\t" + std::string(10000, 'x') + "\r\n";
  const std::string hundredMb = (dir_ / "huge.txt").string();
  { std::ofstream(hundredMb) << "apple\tsagwa\n"; }
  fs::resize_file(hundredMb, 100u << 20);  // sparse: made at once
  const std::string folder = (dir_ / "folder.txt").string();
  fs::create_directories(folder);
  std::string manyLines;
  for (int i = 0; i < 1500; ++i) manyLines += "w" + std::to_string(i) + "\tm\n";

  struct Case {
    const char* what;
    std::string path;
    WordFileStatus status;
    size_t words;
    int line;
  };
  const Case cases[] = {
      {"a spreadsheet export: byte-order mark, CR LF, quotes", Write("good.txt", "\xEF\xBB\xBF\"apple\"\t 사과 \r\nbook\t책\r\n"), WordFileStatus::Read, 2, 0},
      {"1500 lines: the first 1000 words", Write("many.txt", manyLines), WordFileStatus::Read, 1000, 0},
      {"lines without a tab are skipped", Write("mixed.txt", "no tab here\ncat\t고양이\n"), WordFileStatus::Read, 1, 0},
      {"empty", Write("empty.txt", ""), WordFileStatus::Empty, 0, 0},
      {"only blanks and line ends", Write("blank.txt", " \r\n\t\n\xE3\x80\x80\n"), WordFileStatus::Empty, 0, 0},
      {"Latin-1, not UTF-8", Write("latin1.txt", "caf\xE9\tcoffee\n"), WordFileStatus::NotUtf8, 0, 1},
      {"UTF-16 with its mark", Write("utf16.txt", std::string("\xFF\xFE" "a\0\t\0b\0", 8)), WordFileStatus::NotUtf8, 0, 0},
      {"binary", Write("picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)), WordFileStatus::Binary, 0, 0},
      {"100 MB", hundredMb, WordFileStatus::TooLarge, 0, 0},
      {"a folder", folder, WordFileStatus::NotAFile, 0, 0},
      {"missing", (dir_ / "nothing.txt").string(), WordFileStatus::Missing, 0, 0},
      // A path through a file can never be opened, for any user (root reads a mode-000 file).
      {"unreadable", (dir_ / "good.txt" / "a.txt").string(), WordFileStatus::Unreadable, 0, 0},
      {"a line of 10,000 characters", Write("long.txt", "cat\t고양이\n" + longLine), WordFileStatus::LongLine, 0, 2},
      {"text but no word line", Write("prose.txt", "Dear diary,\ntoday I learned words.\n"), WordFileStatus::NoWords, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WordFileResult r = WordFileReader::ReadNow(c.path);
    EXPECT_EQ(r.status, c.status) << r.Describe();
    EXPECT_EQ(r.words.size(), c.words);
    if (c.line) EXPECT_EQ(r.line, c.line);
    EXPECT_NE(r.Describe().find(c.path), std::string::npos) << "the message names the file";
  }
  const WordFileResult good = WordFileReader::ReadNow((dir_ / "good.txt").string());
  ASSERT_EQ(good.words.size(), 2u);
  EXPECT_EQ(good.words[0].id, "apple");
  EXPECT_EQ(good.words[0].meanKorea, "사과");
  EXPECT_EQ(good.words[1].seqNum, 1);
}

// A large file takes several steps, each at most one slice of reading or checking.
TEST_F(WordFile, ALargeFileIsReadInBoundedSteps) {
  std::string text;
  while (text.size() < 3u << 20) text += "word\tmeaning of the word\n";
  WordFileReader reader(Write("big.txt", text));
  int steps = 0;
  while (!reader.Step()) ++steps;
  EXPECT_TRUE(reader.Result().ok()) << reader.Result().Describe();
  EXPECT_EQ(reader.Result().words.size(), WordFileReader::kMaxWords);
  // Open, 12 slices read, 12 checked, the parse: never the whole file in one step.
  EXPECT_GE(steps, static_cast<int>(2 * text.size() / WordFileReader::kStepBytes));
}

TEST(StoredWords, StoredAsTheArrayWrapperAndReadBack) {
  engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
  MyDicInfo w;
  w.id = "apple";
  w.meanKorea = "사과";
  StoreCustomWords({w});
  const std::string json = engine::Prefs::GetString("UserWordDatas");
  EXPECT_EQ(json.rfind("{\"array\":[{\"id\":\"apple\"", 0), 0u) << json;
  const std::vector<MyDicInfo> back = StoredCustomWords();
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].meanKorea, "사과");
}

}  // namespace
