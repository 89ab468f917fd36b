// Log lines that people and tools read by their exact text: the word file's reading, the share
// request and a faulty stage sheet. Each case runs one action and names the lines it must log,
// in order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dm.h"
#include "data/stage_info.h"
#include "engine/kv_store.h"
#include "engine/log.h"
#include "engine/os.h"
#include "integration/game_fixture.h"

namespace {

// Points the game's download folder at a directory the test owns. Opening a link and sharing do
// nothing, so no case reaches the real platform.
class FolderOs : public engine::OsServices {
 public:
  explicit FolderOs(std::string folder) : folder_(std::move(folder)) {}
  void OpenUrl(const std::string&) override {}
  void Share(const std::string&, const std::string&) override {}
  std::string DownloadFolder() override { return folder_; }

 private:
  std::string folder_;
};

class ExactLog : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The process id keeps test processes running at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("molbane-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    engine::Os::Install(std::make_unique<FolderOs>(folder_.string()));
  }
  // Undoes SetUp in reverse: the services that name the folder go before the folder does, and the
  // base fixture goes last.
  void TearDown() override {
    engine::Os::Install(nullptr);
    std::filesystem::remove_all(folder_);
    GameFixture::TearDown();
  }
  void WriteWordFile(const std::string& text) {
    // Binary mode keeps the byte order mark and the \r\n endings as written. The temporary stream
    // closes at the end of the statement, so the file is complete before the game reads it.
    std::ofstream(folder_ / "a.txt", std::ios::binary) << text;
  }
  std::filesystem::path folder_;
};

// Where `lines` appear one after another (others may come between), or the first one missing.
std::string MissingLine(const std::string& log, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    // Searching from the end of the previous match enforces the order and makes a repeated line
    // need a second occurrence. The added newline stops "apple" from matching "apple 사과", and the
    // check of the character before rejects a match that begins mid-line.
    const size_t found = log.find(line + "\n", at);
    if (found == std::string::npos || (found > 0 && log[found - 1] != '\n')) return line;
    at = found + line.size() + 1;
  }
  return {};
}

TEST_F(ExactLog, ActionsLogTheirLinesWordForWord) {
  struct Case {
    const char* what;
    std::function<void()> action;
    std::function<std::vector<std::string>()> lines;  // read after the action
  };
  // This entry holds a line break of its own, so it is matched as one piece across two lines of
  // the log.
  const std::string shareLine =
      "GM -> Share : Share is Excuted only in mobile platform !\r\nLink Confirm= : " + DM::STR_ShareLink();
  auto stored = [] { return engine::Prefs::GetString("UserWordDatas"); };
  const Case cases[] = {
      {"a word file: its lines, each word, a skipped line's columns, then the stored JSON",
       [&] {
         // The literal is split after the byte order mark because the a of apple is a hex digit
         // and would be read as part of \xBF. The rows cover a plain pair, a row without a tab, a
         // quoted and padded pair with an extra column, and an empty word.
         WriteWordFile("\xEF\xBB\xBF" "apple\t사과\r\nno tab\r\n\"pear\"\t 배 \tnote\r\n\t뜻\r\n");
         gm->ReadCustomFile();
         RunUntil([&] { return !gm->IsImportingWords(); });  // read a step per frame
       },
       [&] {
         // The first entry shows the rows untrimmed, without the mark and line endings. After that
         // pear has lost its quotes and padding, and the two unusable rows are logged as errors
         // with their columns.
         return std::vector<std::string>{
             "[\"apple\t사과\", \"no tab\", \"\"pear\"\t 배 \tnote\", \"\t뜻\"]",
             "apple 사과",
             "Error [\"no tab\"]",
             "pear 배",
             "Error [\"\", \"뜻\"]",
             "apple",
             "json = " + stored(),
             "SaveJson " + stored()};
       }},
      {"an empty word file: an empty line list",
       [&] {
         WriteWordFile("");
         gm->ReadCustomFile();
         RunUntil([&] { return !gm->IsImportingWords(); });  // read a step per frame
       },
       [] { return std::vector<std::string>{"[]"}; }},
      {"a share request names the store link",
       [&] { gm->ShareApp("Play with me"); },
       [&] { return std::vector<std::string>{shareLine}; }},
      {"a stage sheet names the failing row as numbered in the file, and the column",
       [] {
         // The bad row is the third in the file, counting from 1 with both heading rows. Its
         // columns count from 0, so "four", which stands where a number is expected, is index 5.
         const std::string bad = "heading\r\nnote\r\n#\tStage_1\tStage 1\t0\t4\tfour\t4\t3\t2\t108\t4";
         EXPECT_FALSE(StageInfo::Paser(&bad, nullptr));
       },
       [] { return std::vector<std::string>{"rs = 3\n\r field index = 5"}; }},
  };
  for (const Case& c : cases) {
    // The capture lives for one pass, so a case cannot be satisfied by lines an earlier one
    // logged.
    engine::LogCapture log;
    c.action();
    EXPECT_EQ(MissingLine(log.Text(), c.lines()), "") << c.what << "\n" << log.Text();
  }
  // Runs after all the cases, which share one game, so the words stored by the first must have
  // survived the empty file.
  EXPECT_NE(stored().find("\"id\":\"pear\",\"grade\":1"), std::string::npos) << stored();
}

TEST_F(ExactLog, TheWordFileIsQuietOutsideTestMode) {
  WriteWordFile("apple\t사과\r\n");
  std::string said;
  // The log switch and sink are global and outlive the test, so both are saved here and put back
  // below. The sink also refers to the local said and must be gone before the test returns.
  const bool wasOn = engine::Log::Enabled();
  engine::Log::SetEnabled(false);
  auto previous = engine::Log::SetSink([&](engine::LogLevel, const std::string& m) { said += m; });
  gm->ReadCustomFile();
         RunUntil([&] { return !gm->IsImportingWords(); });  // read a step per frame
  engine::Log::SetSink(std::move(previous));
  engine::Log::SetEnabled(wasOn);
  EXPECT_EQ(said, "");
  // Only the log is silent: the words are still imported and stored.
  EXPECT_FALSE(engine::Prefs::GetString("UserWordDatas").empty());
}

}  // namespace
