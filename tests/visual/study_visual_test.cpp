// Visual checks of the word-study screens, rendered by the SDL software renderer as a player
// would see them at 540 x 960 and 1080 x 1920: every label inside the window and inside its
// row or card, the highlighted row in view and its ink on screen, the round's word list with
// its Hangul drawn. The pictures are written as PNGs to $MOLBANE_SHOT_DIR when set, else under
// the test temp dir.
#ifdef MOLBANE_HAVE_SDL

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "game/gm.h"
#include "game/scene_shot.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "screens/canvas_find_word.h"
#include "screens/canvas_new_study_word.h"
#include "screens/canvas_review.h"
#include "screens/main_scene_fixture.h"

namespace {

using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;

bool HaveHangulFont() {
  static const bool have = [] {
    engine::LogCapture quiet;
    return platform::sdl::FontLibrary().HasHangul();
  }();
  return have;
}

std::string ShotPath(const std::string& name) {
  const char* env = std::getenv("MOLBANE_SHOT_DIR");
  std::filesystem::path dir = env && *env ? std::filesystem::path(env)
                                          : std::filesystem::path(::testing::TempDir()) / "molbane_visual";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 1) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

// Pixels that change when the command is left out of the frame: what it draws itself.
int Ink(const DrawList& list, size_t index) {
  std::vector<uint8_t> with, without;
  DrawList less = list;
  less.cmds.erase(less.cmds.begin() + static_cast<long>(index));
  EXPECT_TRUE(platform::sdl::RenderToPixels(list, list.width, list.height, with));
  EXPECT_TRUE(platform::sdl::RenderToPixels(less, list.width, list.height, without));
  int n = 0;
  for (size_t i = 0; i + 3 < with.size(); i += 4)
    n += std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) + std::abs(with[i + 2] - without[i + 2]) > 60;
  return n;
}

class StudyVisualCheck : public MainSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    if (!HaveHangulFont()) GTEST_SKIP() << "no font with Hangul is installed";
    MainSceneTest::SetUp();
    world.screenWidth = GetParam().first;
    world.screenHeight = GetParam().second;
  }
  std::string Suffix() const { return "_" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }

  // The frame now, written as a PNG; every drawn label lies in the window and, when clipped by
  // a scroll view, is not drawn outside it.
  void Shoot(const std::string& name) {
    world.BuildDrawList(list);
    const Rect window{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
    for (const DrawCmd& c : list.cmds) {
      // (The board's labels, scaled to nothing under the word list, have no size.)
      if (c.kind != DrawKind::Text || c.PlainText().empty() || c.hasClip || c.fontSize <= 0) continue;
      EXPECT_TRUE(Inside(c.rect, window)) << c.source << " \"" << c.PlainText() << "\" reaches out of the window";
    }
    EXPECT_TRUE(platform::sdl::WriteScreenshot(list, list.width, list.height, ShotPath(name + Suffix())));
  }
  const DrawCmd* Find(const std::string& sourceTail, size_t* index = nullptr) const {
    for (size_t i = 0; i < list.cmds.size(); ++i) {
      const std::string& s = list.cmds[i].source;
      if (s.size() >= sourceTail.size() && s.compare(s.size() - sourceTail.size(), sourceTail.size(), sourceTail) == 0) {
        if (index) *index = i;
        return &list.cmds[i];
      }
    }
    return nullptr;
  }
  Rect RectOf(const engine::Component* c) const { return c->GetComponent<engine::RectTransform>()->ScreenRect(); }

  DrawList list;
};

TEST_P(StudyVisualCheck, ReviewShowsTheHighlightedRowInViewAndEveryMeaningInsideItsRow) {
  ASSERT_TRUE(Screens::StartSceneShot("review"));
  Canvas_Review* review = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (review = Canvas_Review::inst()) && review->IsShow(); }, 8));
  // A meaning far too long for its row must shrink to stay inside it.
  Run(0.5f);
  Canvas_ReviewPanelItem* first = nullptr;  // the highlighted row, the one in view
  for (Canvas_ReviewPanelItem* row : review->canvas_ReviewPanelItems)
    if (row->IsHighlighted()) first = row;
  ASSERT_NE(first, nullptr);
  first->Set(first->Text_Seq->text, first->Text_Word->text,
             "아주 긴 뜻, 또 하나의 뜻, 그리고 세 번째 뜻, 네 번째 뜻, 다섯 번째 뜻, 여섯 번째 뜻, 끝", true);
  Run(0.2f);
  Shoot("review");

  const Rect view = RectOf(review->ScrollRect_Panel);
  int highlighted = 0;
  for (const Canvas_ReviewPanelItem* row : review->canvas_ReviewPanelItems) {
    if (!row->gameObject()->activeSelf()) continue;
    const Rect r = RectOf(row);
    EXPECT_TRUE(Inside(RectOf(row->Text_Mean), r)) << row->gameObject()->name;
    if (!row->IsHighlighted()) continue;
    ++highlighted;
    EXPECT_TRUE(Inside(r, view, 2)) << "the highlighted row is not wholly in view";
    size_t i = 0;
    ASSERT_NE(Find(row->gameObject()->name + "/Text_Seq", &i), nullptr);
    EXPECT_GE(Ink(list, i), 60) << "the highlighted row's word leaves no ink";
  }
  EXPECT_EQ(highlighted, 1);
  EXPECT_LT(first->Text_Mean->fontSize, 36);
}

TEST_P(StudyVisualCheck, FinderShowsTheWordItsMeaningAndThePosition) {
  ASSERT_TRUE(Screens::StartSceneShot("finder"));
  ASSERT_TRUE(RunUntil([] { return Canvas_FindWord::inst() && Canvas_FindWord::inst()->IsShow(); }, 8));
  Run(0.5f);
  Shoot("finder");
  for (const char* label : {"InputField_Word/Text", "Text_CurMean", "Text_TotalScore"}) {
    size_t i = 0;
    const DrawCmd* c = Find(label, &i);
    ASSERT_NE(c, nullptr) << label << " is not drawn";
    EXPECT_GE(Ink(list, i), 60) << label << " \"" << c->PlainText() << "\" leaves no ink";
  }
}

TEST_P(StudyVisualCheck, RoundWordListShowsTheWordsWithTheirHangulMeanings) {
  ASSERT_TRUE(Screens::StartSceneShot("roundwords"));
  ASSERT_TRUE(RunUntil([] { return Canvas_NewStudyWord::inst() && Canvas_NewStudyWord::inst()->IsShow(); }, 8));
  Run(0.5f);
  Shoot("roundwords");
  size_t i = 0;
  const DrawCmd* words = Find("Text_Words", &i);
  ASSERT_NE(words, nullptr);
  EXPECT_NE(words->PlainText().find("1. " + GM::inst()->sr->_testWord._GetWordId(0)), std::string::npos);
  EXPECT_GE(Ink(list, i), 2000) << "the word list leaves little ink";
  // Nothing of the round shows through.
  EXPECT_EQ(Find("Canvas_Play/Text_RemainTime"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PortraitSizes, StudyVisualCheck,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace

#endif  // MOLBANE_HAVE_SDL
