// Every scene shot at every listed window size, portrait and landscape, read from the frame's
// draw list the way a player would first notice trouble: a text laid out as the desktop draws
// it (SDL_ttf measures) that leaves its box or the window, two texts drawn over each other,
// a text that stands below 4.5:1 on what is drawn under it. The scene shots are the game's own
// list, so new screens are checked as they are added. Pictures go to $MOLBANE_SHOT_DIR when set.
#ifdef MOLBANE_HAVE_SDL

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/palette.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/text_layout.h"
#include "game/gm.h"
#include "game/scene_shot.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_screenshot.h"
#include "platform/sdl/sdl_text.h"
#include "screens/main_scene_fixture.h"

namespace {

using engine::Color;
using engine::DrawCmd;
using engine::DrawKind;
using engine::DrawList;
using engine::Rect;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1440, 3200},
                           {1280, 720}, {1920, 1080}, {2560, 1440}};

std::vector<std::string> SceneShots() {
  std::vector<std::string> names;
  std::stringstream all(Screens::SceneShotNames());
  for (std::string name; std::getline(all, name, ',');) {
    name.erase(0, name.find_first_not_of(' '));
    if (!name.empty() && !Screens::SceneShotStartsAtTitle(name)) names.push_back(name);
  }
  return names;
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
  return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}
bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}
std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "[" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
  return s.str();
}

// What a text's middle stands on: the filled shapes drawn before it that cover that point,
// laid over the clear colour in drawing order.
Color Backdrop(const DrawList& list, size_t index, engine::Vec2 at) {
  Color under = list.clearColor;
  for (size_t i = 0; i < index; ++i) {
    const DrawCmd& c = list.cmds[i];
    if ((c.kind != DrawKind::Rect && c.kind != DrawKind::Circle) || c.strokeWidth > 0 || c.fillAmount < 1) continue;
    if (c.hasClip && !c.clip.Contains(at)) continue;
    if (!c.rect.Contains(at) || c.rotation != 0) continue;
    under = QOR::Palette::Over(c.color, under);
  }
  return under;
}

class SceneLayout : public MainSceneTest, public ::testing::WithParamInterface<std::tuple<Size, std::string>> {
 protected:
  void SetUp() override {
    {
      engine::LogCapture quiet;
      if (!fonts_.HasHangul()) GTEST_SKIP() << "no font with Hangul is installed";
    }
    world.screenWidth = std::get<0>(GetParam()).w;
    world.screenHeight = std::get<0>(GetParam()).h;
    MainSceneTest::SetUp();
  }
  std::string Shot() const {
    const Size s = std::get<0>(GetParam());
    return std::get<1>(GetParam()) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
  }

  platform::sdl::FontLibrary fonts_;
};

TEST_P(SceneLayout, TextsFitDoNotOverlapAndRead) {
  ASSERT_TRUE(Screens::StartSceneShot(std::get<1>(GetParam())));
  Run(4.2f);  // the scene shot is in place after about three seconds; a second more to settle
  DrawList list;
  world.BuildDrawList(list);
  if (const char* dir = std::getenv("MOLBANE_SHOT_DIR"))
    platform::sdl::WriteScreenshot(list, list.width, list.height, std::string(dir) + "/layout-" + Shot() + ".png");

  platform::sdl::TtfMeasurer measurer(fonts_);
  const Rect window{0, 0, static_cast<float>(list.width), static_cast<float>(list.height)};
  struct Laid {
    size_t index;
    Rect ink;
  };
  std::vector<Laid> texts;
  constexpr float kSlack = 1;
  for (size_t i = 0; i < list.cmds.size(); ++i) {
    const DrawCmd& c = list.cmds[i];
    if (c.kind != DrawKind::Text || c.PlainText().find_first_not_of(" \n") == std::string::npos) continue;
    if (c.color.a < 0.95f) continue;  // fading in or out: not yet (or no longer) read
    const engine::TextBlock block = engine::LayOutText(c, measurer);
    const engine::Vec2 at = engine::TextBlockOrigin(c, block.width, block.height);
    const Rect ink{at.x, at.y, block.width, block.height};
    if (c.hasClip && !Inside(ink, c.clip, 0)) continue;  // (partly) scrolled out of its view
    if (!Overlap(ink, window, 0)) continue;               // parked out of sight (a hidden board)
    EXPECT_TRUE(Inside(ink, c.rect, kSlack)) << Shot() << ": " << c.source << " \"" << c.PlainText() << "\" "
                                            << Describe(ink) << " leaves its box " << Describe(c.rect);
    if (!c.hasClip)
      EXPECT_TRUE(Inside(ink, window, kSlack)) << Shot() << ": " << c.source << " \"" << c.PlainText() << "\" "
                                               << Describe(ink) << " is cut off by the window";
    // Readable on what lies under its middle (each colour of the text).
    const Color under = Backdrop(list, i, {ink.x + ink.w / 2, ink.y + ink.h / 2});
    for (const engine::TextSpan& span : c.spans) {
      if (span.text.find_first_not_of(" \n") == std::string::npos) continue;
      const float ratio = QOR::Palette::ContrastRatio(QOR::Palette::Over(span.color, under), under);
      EXPECT_GE(ratio, QOR::Palette::kMinTextContrast)
          << Shot() << ": " << c.source << " \"" << span.text << "\" stands at " << ratio << ":1";
    }
    texts.push_back({i, c.hasClip ? Rect{} : ink});
  }
  for (size_t a = 0; a < texts.size(); ++a)
    for (size_t b = a + 1; b < texts.size(); ++b) {
      const DrawCmd &ca = list.cmds[texts[a].index], &cb = list.cmds[texts[b].index];
      if (texts[a].ink.w <= 0 || texts[b].ink.w <= 0) continue;
      // An input field draws its text (and caret) over its placeholder by design.
      auto parent = [](const std::string& s) { return s.substr(0, s.rfind('/')); };
      auto leaf = [](const std::string& s) { return s.substr(s.rfind('/') + 1); };
      if (parent(ca.source) == parent(cb.source) && (leaf(ca.source) == "Placeholder" || leaf(cb.source) == "Placeholder"))
        continue;
      // A text drawn over another is fine only when something opaque lies between them (a
      // window over the screen below).
      bool covered = false;
      for (size_t k = texts[a].index + 1; k < texts[b].index && !covered; ++k) {
        const DrawCmd& c = list.cmds[k];
        covered = (c.kind == DrawKind::Rect || c.kind == DrawKind::Circle) && c.strokeWidth <= 0 && c.color.a > 0.7f &&
                  Inside(texts[a].ink, c.rect, 0);
      }
      EXPECT_TRUE(covered || !Overlap(texts[a].ink, texts[b].ink, kSlack))
          << Shot() << ": \"" << ca.PlainText() << "\" (" << ca.source << ") " << Describe(texts[a].ink) << " and \""
          << cb.PlainText() << "\" (" << cb.source << ") " << Describe(texts[b].ink) << " overlap";
    }
}

std::string Name(const ::testing::TestParamInfo<SceneLayout::ParamType>& info) {
  std::string n = std::get<1>(info.param) + "_" + std::to_string(std::get<0>(info.param).w) + "x" +
                  std::to_string(std::get<0>(info.param).h);
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(EverySize, SceneLayout,
                         ::testing::Combine(::testing::ValuesIn(kSizes), ::testing::ValuesIn(SceneShots())), Name);

}  // namespace

#endif  // MOLBANE_HAVE_SDL
