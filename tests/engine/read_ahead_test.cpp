// Loading on worker threads at start-up: templates read ahead of the scene's build (and their
// nested templates after them), files read in one piece, and a log that several threads write
// at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/template_read_ahead.h"

namespace {

namespace fs = std::filesystem;

class TemplateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("molbane-ahead-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "UI");
    // A nests B, C and a path outside the folder; C does not parse.
    Write("A", R"({"name":"A","children":[{"prefab":"UI/B"},{"name":"x","children":[{"prefab":"C"}]},{"prefab":"../secret"}]})");
    Write("UI/B", R"({"name":"B","components":[{"type":"Image","color":"#FF0000"}]})");
    Write("C", R"({"name":"C",)");
    std::string big = R"({"name":"Big","children":[)";
    for (int i = 0; i < 2000; ++i) big += std::string(i ? "," : "") + R"({"name":"n)" + std::to_string(i) + R"("})";
    Write("Big", big + "]}");
    std::ofstream(dir_ / "secret.json") << R"({"name":"secret"})";
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir_ / (path + ".json")) << text; }
  std::string Folder() const { return dir_.string(); }
  static engine::Json Parsed(const std::string& text) { return engine::ParseJson(text); }

  fs::path dir_;
};

TEST_F(TemplateFolder, NamedAndNestedTemplatesComeParsedAsTheFilesSay) {
  for (int workers : {0, 1, 3}) {  // none: every Take reads its template itself
    engine::LogCapture log;  // C's parse error is said by a worker
    engine::TemplateReadAhead ahead(Folder(), {"A", "Missing", "Big", "../secret"}, workers);
    auto a = ahead.Take("A");
    ASSERT_TRUE(a) << workers;
    EXPECT_TRUE(a->readable);
    EXPECT_EQ(a->root["name"], "A");
    EXPECT_EQ(a->root["children"].size(), 3u);
    // The nested ones were queued by the worker that parsed A.
    auto b = ahead.Take("UI/B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->root, Parsed(R"({"name":"B","components":[{"type":"Image","color":"#FF0000"}]})"));
    auto c = ahead.Take("C");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->readable);
    EXPECT_TRUE(c->root.is_discarded());
    auto missing = ahead.Take("Missing");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->readable);
    auto big = ahead.Take("Big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->root["children"].size(), 2000u);
    // Never read: a path out of the folder, named or nested; a name nobody gave; one taken.
    EXPECT_FALSE(ahead.Take("../secret"));
    EXPECT_FALSE(ahead.Take("Other"));
    EXPECT_FALSE(ahead.Take("A"));
  }
}

TEST_F(TemplateFolder, StoppingWhileTheWorkersAreBusyDropsTheRest) {
  for (int i = 0; i < 20; ++i) {
    engine::LogCapture quiet;
    engine::TemplateReadAhead busy(Folder(), {"Big", "A", "Big", "UI/B", "C", "Missing"}, 4);
    if (i % 2) EXPECT_TRUE(busy.Take("A"));
  }
}

TEST(TemplatePathProblem, OnlyPathsInsideTheFolderPass) {
  for (const char* good : {"A", "UI/Canvas_X", "a/b/c", "x..y"}) EXPECT_EQ(engine::TemplatePathProblem(good), "") << good;
  for (const char* bad : {"", "/etc/hostname", "..", "../A", "UI/../../A", "UI\\A"})
    EXPECT_NE(engine::TemplatePathProblem(bad), "") << bad;
}

TEST(PathsReadFile, ReadsTheWholeFileAndFailsOnWhatIsNoFile) {
  const fs::path dir = fs::temp_directory_path() / ("molbane-read-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);  // zero bytes and all
  std::ofstream(dir / "f", std::ios::binary) << bytes;
  std::ofstream(dir / "empty", std::ios::binary).close();
  std::string out = "old";
  EXPECT_TRUE(engine::Paths::ReadFile((dir / "f").string(), out));
  EXPECT_EQ(out, bytes);
  EXPECT_TRUE(engine::Paths::ReadFile((dir / "empty").string(), out));
  EXPECT_EQ(out, "");
  out = "kept";
  EXPECT_FALSE(engine::Paths::ReadFile((dir / "none").string(), out));
  EXPECT_FALSE(engine::Paths::ReadFile(dir.string(), out));  // a folder
  EXPECT_EQ(out, "kept");
  fs::remove_all(dir);
}

TEST(Log, LinesFromSeveralThreadsArriveWhole) {
  engine::LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 300; ++i) engine::Log::Infof("thread ", t, " line ", i, " of this test");
    });
  for (auto& th : threads) th.join();
  std::istringstream lines(log.Text());
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.insert(line);
  EXPECT_EQ(seen.size(), 1200u);
  EXPECT_EQ(seen.count("thread 3 line 299 of this test"), 1u);
}

// A worker's held lines reach the log only when the waiting thread writes them, under the
// switch as it is then: the game switches the debug log off before it waits for its sheets.
TEST(Log, HeldLinesAreWrittenWhenAndWhereTheyAreHandedOver) {
  engine::LogCapture log;
  std::vector<engine::LogEntry> held;
  std::thread([&] {
    engine::Log::HoldThisThread();
    engine::Log::Info("loaded the sheet");
    engine::Log::Error("a broken record");
    held = engine::Log::TakeHeld();
    engine::Log::Info("after the hold");
  }).join();
  EXPECT_EQ(log.Text(), "after the hold\n");
  ASSERT_EQ(held.size(), 2u);
  engine::Log::SetEnabled(false);
  for (const auto& line : held) engine::Log::Write(line.level, line.text);
  engine::Log::SetEnabled(true);
  EXPECT_EQ(log.Text(), "after the hold\na broken record\n");
}

}  // namespace
