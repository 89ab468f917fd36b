// The in-game log viewer on the real main scene, read from the draw list as every backend
// draws it: shown with the game-test switch only, above every window, newest line at the
// bottom in its level's colour, emptied by its clear button; errors reach it even when the
// log is otherwise off.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "integration/game_fixture.h"
#include "ui/log_viewer.h"

namespace {

class LogViewerTest : public GameFixture {
 protected:
  void SetUp() override {}  // each test boots with its own switches
  void BootWith(bool gameTest) {
    launch.gameTest = gameTest;
    quiet_.emplace();  // the log on, as a program starts, and kept off the test's output
    engine::Log::ClearRecent();
    Boot();
  }
  engine::DrawList Drawn() {
    engine::DrawList list;
    world->BuildDrawList(list);
    return list;
  }
  static bool FromViewer(const engine::DrawCmd& cmd) { return cmd.source.rfind("LogViewer", 0) == 0; }
  std::optional<engine::LogCapture> quiet_;
};

TEST_F(LogViewerTest, ShownAboveEveryWindowWithTheGameTestSwitch) {
  BootWith(true);
  engine::Log::Info("viewer probe: info");
  engine::Log::Warning("viewer probe: warning");
  engine::Log::Error("viewer probe: error");
  Frame();
  const engine::DrawList list = Drawn();

  struct Case {
    const char* text;
    engine::LogLevel level;
  };
  const Case cases[] = {{"viewer probe: info", engine::LogLevel::Info},
                        {"viewer probe: warning", engine::LogLevel::Warning},
                        {"viewer probe: error", engine::LogLevel::Error}};
  float lastTop = -1;
  for (const Case& c : cases) {
    const auto found = list.FindText(c.text);
    ASSERT_EQ(found.size(), 1u) << c.text;
    const engine::DrawCmd& cmd = *found[0];
    EXPECT_TRUE(FromViewer(cmd)) << cmd.source;
    ASSERT_FALSE(cmd.spans.empty());
    EXPECT_EQ(cmd.spans[0].color, LogViewer::LevelColor(c.level)) << c.text;
    EXPECT_GT(cmd.rect.y, lastTop) << c.text << " is not below the line before it";
    lastTop = cmd.rect.y;
    EXPECT_TRUE(cmd.hasClip) << "the lines scroll inside the viewer";
  }
  EXPECT_NE(LogViewer::LevelColor(engine::LogLevel::Info), LogViewer::LevelColor(engine::LogLevel::Error));

  // Nothing of another window is drawn after (over) the viewer.
  size_t firstOfViewer = list.cmds.size();
  for (size_t i = 0; i < list.cmds.size(); ++i)
    if (FromViewer(list.cmds[i])) firstOfViewer = std::min(firstOfViewer, i);
  ASSERT_LT(firstOfViewer, list.cmds.size());
  for (size_t i = firstOfViewer; i < list.cmds.size(); ++i)
    EXPECT_TRUE(FromViewer(list.cmds[i])) << list.cmds[i].source << " is drawn over the log viewer";

  ASSERT_TRUE(Press("Button_Clear"));
  Frame();
  EXPECT_TRUE(Drawn().FindText("viewer probe").empty()) << "the clear button left lines";
}

TEST_F(LogViewerTest, AbsentWithoutTheSwitchYetErrorsAreKeptForIt) {
  BootWith(false);
  ASSERT_FALSE(engine::Log::Enabled());  // outside test mode the log is off
  engine::Log::Info("viewer probe: info");
  engine::Log::Error("viewer probe: error");
  Frame();
  for (const engine::DrawCmd& cmd : Drawn().cmds) EXPECT_FALSE(FromViewer(cmd)) << cmd.source;

  std::vector<std::string> kept;
  for (const engine::LogEntry& e : engine::Log::Recent()) kept.push_back(e.text);
  EXPECT_NE(std::find(kept.begin(), kept.end(), "viewer probe: error"), kept.end());
  EXPECT_EQ(std::find(kept.begin(), kept.end(), "viewer probe: info"), kept.end());
}

}  // namespace
