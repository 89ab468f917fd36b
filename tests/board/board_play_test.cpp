// Playing the board through simulated touches and a manual clock: selection, removal with its
// counters, line, bursts and star, the camera effects, the line's frame timing, the automatic
// re-deal and its give-up, hints, the automatic removal, clouds and autoplay.
#include <cstdlib>

#include "board/board_autoplay.h"
#include "board/board_play_fixture.h"
#include "board/p_cloud.h"
#include "core/palette.h"
#include "engine/ui/ui.h"
#ifdef MOLBANE_HAVE_SDL
#include "platform/sdl/sdl_screenshot.h"
#endif

using engine::Vec3;
using engine::Vec3Int;

namespace {

// The same vector is handed to every root in turn, so the finds from separate roots add up in one
// list. The tests use it to reach objects that the board spawns itself and keeps no handle to
// here, such as bursts and clouds.
template <typename T>
std::vector<T*> AllOf() {
  std::vector<T*> out;
  for (const auto& root : engine::World::Current().Roots()) root->GetComponentsInChildren(out);
  return out;
}

}  // namespace

// ---- touches --------------------------------------------------------------------------------

class PairRemoval : public PlayFixture, public testing::WithParamInterface<bool> {};

// Runs once with matchSetting off and once with it on. The counters, bursts, sounds and speech
// must come out the same in both; the star is the one thing that differs.
TEST_P(PairRemoval, RemovesThePairWithEveryCounterAndOneStar) {
  matchSetting = GetParam();
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  BoardItemWord* b = Tile(2, 1, 0, false);
  // A second pair, side by side, stays on the board. With it there is still something to connect
  // after the removal, which keeps the automatic re-deal out of this test.
  Tile(1, 5, 1, true);
  Tile(2, 5, 1, false);

  Touch(a);
  EXPECT_TRUE(Selected(a));
  EXPECT_EQ(a->_BackGroundColor->color, a->m_SelectedBgColor);
  EXPECT_EQ(Sounds(), 1);
  Touch(b);
  // The second touch settles the outcome within its own frame: both tiles are marked Deleting and
  // the pair counters go up at once. Emptying the tiles and adding the score wait for the line, as
  // the loop below shows.
  EXPECT_EQ(a->m_State, E_BoardItemState::Deleting);
  EXPECT_EQ(b->m_State, E_BoardItemState::Deleting);
  EXPECT_EQ(b->_BackGroundColor->color, b->m_MeaningSelectedBgColor);  // a meaning tile's own face
  EXPECT_EQ(b->m_SpriteRendererBg->color, b->m_SelectedRimColor);
  EXPECT_EQ(delCount, 1);
  EXPECT_EQ(player.m_DeletePairCount, 1);
  EXPECT_EQ(player.ScoreCur(), 0);  // the score follows the line
  EXPECT_TRUE(board->IsDrawLine);

  // Waits at most 60 frames, one second. A removal that never finishes then fails at the assertion
  // below and does not hang the run.
  for (int i = 0; i < 60 && a->m_State != E_BoardItemState::Empty; ++i) Frame();
  ASSERT_EQ(a->m_State, E_BoardItemState::Empty);
  EXPECT_EQ(player.ScoreCur(), 1);
  const std::vector<engine::ParticleBurst*> bursts = AllOf<engine::ParticleBurst>();
  ASSERT_EQ(bursts.size(), 2u);
  // Cells are 2 wide and 1 high, so the centre of cell (x, y) is (2x + 1, y + 0.5). Tile (1, 1)
  // gives (3, 1.5) and tile (2, 1) gives (5, 1.5).
  EXPECT_EQ(bursts[0]->transform().Position(), (Vec3{3, 1.5f, -1}));  // one layer in front
  EXPECT_EQ(bursts[1]->transform().Position(), (Vec3{5, 1.5f, -1}));
  // One star for the pair, not one per tile. It starts at the first touched tile, and with
  // matchSetting on no star is sent.
  ASSERT_EQ(stars.size(), matchSetting ? 0u : 1u);
  if (!stars.empty()) {
    EXPECT_EQ(stars[0].first, (Vec3{3, 1.5f, -1}));
    EXPECT_FLOAT_EQ(stars[0].second, 0.2f);
  }
  EXPECT_TRUE(board->selectedItems.empty());
  EXPECT_EQ(board->usedItemCoords.size(), 2u);
  // The freed cell must be listed exactly once. A duplicate entry would let the same cell be
  // counted or filled twice.
  EXPECT_EQ(std::count(board->emptyItemCoords.begin(), board->emptyItemCoords.end(), (Vec3Int{1, 1, 0})), 1);
  EXPECT_FALSE(a->collider->enabled());
  EXPECT_FALSE(b->collider->enabled());
  EXPECT_EQ(a->seqNum, -1);
  EXPECT_EQ(Sounds(), 3);  // select, the second touch, delete
  // Both touched tiles speak the English word, the meaning tile too. Tile() gives both halves the
  // word "word0", replacing the plain "w" that Put() writes.
  EXPECT_EQ(spoken, (std::vector<std::string>{"word0", "word0"}));
  RunFor(0.5f);
  EXPECT_FALSE(board->IsDrawLine);
  EXPECT_EQ(board->lastRedealTries, 0);  // a pair still connects
}

INSTANTIATE_TEST_SUITE_P(MatchSetting, PairRemoval, testing::Bool());

// Two word tiles of different words cannot pair. The first loses the selection, the second takes
// it, both flash and the camera shakes.
TEST_F(PlayFixture, WrongPartnerShakesAndTakesTheSelection) {
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  BoardItemWord* c = Tile(3, 3, 1, true);
  Tile(4, 8, 0, false);
  Tile(2, 9, 1, false);
  Touch(a);
  Touch(c);
  EXPECT_FALSE(Selected(a));
  EXPECT_TRUE(Selected(c));
  for (const BoardItemWord* t : {a, c}) {  // both flash red
    EXPECT_EQ(t->_BackGroundColor->color, QOR::Palette::C_TileWrong);
    EXPECT_EQ(t->m_SpriteRendererBg->color, QOR::Palette::C_TileRimWrong);
  }
  EXPECT_EQ(Sounds(), 5);  // select; then the touch, the deselect, the select, the wrong pair
  EXPECT_TRUE(cc->IsShaking());
  Frame();
  // The camera is a child of the holder with a local position of zero, so the shake shows up as a
  // local offset and its end can be compared exactly with zero.
  EXPECT_NE(cam->transform().localPosition, (Vec3{}));
  // The shake and the flash have separate ends. About 0.43 s after the first shaken frame the
  // camera must be still, while the tile colours are checked only after a further 0.1 s.
  RunFor(0.42f);
  EXPECT_FALSE(cc->IsShaking());
  EXPECT_EQ(cam->transform().localPosition, (Vec3{}));  // exactly back
  RunFor(0.1f);  // the flash is over: the first at rest, the second selected
  EXPECT_EQ(a->_BackGroundColor->color, a->m_InitBgColor);
  EXPECT_EQ(c->_BackGroundColor->color, c->m_SelectedBgColor);
  EXPECT_EQ(c->m_SpriteRendererBg->color, c->m_SelectedRimColor);
}

// Touching the selected tile again is a deselect and not a wrong pair: the second touch adds a
// single sound, and neither a flash nor a shake follows.
TEST_F(PlayFixture, SecondTouchOnTheSameTileDeselects) {
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  Tile(4, 8, 0, false);
  Touch(a);
  Touch(a);
  EXPECT_TRUE(board->selectedItems.empty());
  EXPECT_EQ(a->_BackGroundColor->color, a->m_InitBgColor);
  EXPECT_EQ(Sounds(), 2);
  EXPECT_FALSE(cc->IsShaking());
}

TEST_F(PlayFixture, BlockedPartnerKeepsTheSelection) {
  BlankBoard();
  BoardItemWord* a = Tile(2, 5, 0, true);
  // Walls on all four sides of tile (2, 5) stop every path at its first step, wherever the partner
  // lies. The two tiles match in content, so the missing path is the sole reason for the refusal.
  for (Vec3Int w : {Vec3Int{1, 5, 0}, Vec3Int{3, 5, 0}, Vec3Int{2, 4, 0}, Vec3Int{2, 6, 0}}) Wall(w.x, w.y);
  BoardItemWord* b = Tile(3, 8, 0, false);
  Touch(a);
  Touch(b);
  // Half a second is long enough for any flash to be over, so the colours below are those the
  // tiles rest in.
  RunFor(0.5f);
  EXPECT_EQ(board->selectedItems, (std::vector<BoardItemWord*>{a}));
  EXPECT_EQ(b->_BackGroundColor->color, b->m_MeaningBgColor);
  EXPECT_EQ(Sounds(), 3);  // select, the second touch, the no-path cue
  EXPECT_EQ(a->m_State, E_BoardItemState::Used);
  EXPECT_EQ(b->m_State, E_BoardItemState::Used);
  EXPECT_EQ(delCount, 0);
  EXPECT_FALSE(cc->IsShaking());
}

TEST_F(PlayFixture, TouchesAreIgnoredBeforeABoardAndOverUi) {
  // No board yet: a press anywhere does nothing.
  Feed(engine::InputEvent::Type::PointerDown, {270, 480});
  // The press lands in the middle of the 540 x 960 window while the board has not been built. The
  // frame has to get through it without a tile to hit.
  Frame();
  EXPECT_EQ(Sounds(), 0);

  engine::GameObject* events = engine::GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* blocker = engine::GameObject::Create("Blocker", canvas);
  auto* rect = blocker->AddComponent<engine::RectTransform>();
  // Anchors from (0, 0) to (1, 1) with a zero sizeDelta stretch the image over the whole canvas,
  // so it covers any tile a touch could reach.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  blocker->AddComponent<engine::Image>();
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  Tile(4, 8, 0, false);
  Touch(a);
  EXPECT_TRUE(board->selectedItems.empty());
  // The same tile is touched again with the blocker inactive. That it is now selected shows that
  // the UI stopped the first touch, not the tile or its position.
  blocker->SetActive(false);
  Touch(a);
  EXPECT_TRUE(Selected(a));
}

// ---- the line and the camera ----------------------------------------------------------------

struct ZoomCase {
  bool middleBlocked;  // the straight path is blocked: the path runs through the ring column
  bool zooms;
};
// Both cases remove the pair (1, 1) and (1, 3). With the wall at (1, 2) the path detours through
// column 0, turning at (0, 1) and (0, 3); without it the line runs straight down column 1 and
// stays inside the interior.
class PathZoom : public PlayFixture, public testing::WithParamInterface<ZoomCase> {};

TEST_P(PathZoom, OnlyRingPathsWidenTheView) {
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  BoardItemWord* b = Tile(1, 3, 0, false);
  if (GetParam().middleBlocked) Wall(1, 2);
  Tile(3, 10, 1, true);
  Tile(4, 10, 1, false);
  Touch(a);
  Touch(b);
  // The size is sampled after each of 90 frames, 1.5 s in all, to cover the widening, the hold and
  // the return. The hold is measured by counting frames above 1.149 times the default, about 9.42,
  // just under the peak of 9.43.
  float widest = 0, wideFor = 0;
  for (int i = 0; i < 90; ++i) {
    Frame();
    widest = std::max(widest, cam->orthographicSize);
    if (cam->orthographicSize > kZoom * 1.149f) wideFor += 1 / 60.0f;
  }
  if (GetParam().zooms) {
    EXPECT_NEAR(widest, kZoom * 1.15f, 0.002f);
    EXPECT_NEAR(wideFor, 0.3f, 0.08f);  // the hold, plus the last frames of the approach
  } else {
    // Compared exactly: on an interior path the zoom must not move at all, not even by a rounding
    // step.
    EXPECT_EQ(widest, kZoom);
  }
  EXPECT_EQ(cam->orthographicSize, kZoom);
  EXPECT_EQ(a->m_State, E_BoardItemState::Empty);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathZoom, testing::Values(ZoomCase{true, true}, ZoomCase{false, false}));

struct LineCase {
  int fps;
  int drawFrames;  // frames after the first point until the 7-cell line is complete
};
// Drawing time depends on the frame rate and does not scale with it: 1 frame at 30 fps is about
// 0.033 s, 5 at 60 fps about 0.083 s and 15 at 120 fps 0.125 s. A change to the line's stepping
// has to keep all three counts.
class LineTiming : public PlayFixture, public testing::WithParamInterface<LineCase> {};

TEST_P(LineTiming, SevenCellLineTakesItsFramesThenHolds) {
  const float dt = 1.0f / static_cast<float>(GetParam().fps);
  BlankBoard();
  BoardItemWord* a = Tile(1, 2, 0, true);
  BoardItemWord* b = Tile(1, 8, 0, false);
  Tile(3, 10, 1, true);
  Tile(4, 10, 1, false);
  // The touches step the world by the same dt as the rest of the test, so the line starts at the
  // frame rate under test.
  Touch(a, dt);
  Touch(b, dt);
  engine::LineRenderer* line = board->lineRenderers[0];
  // The frame of the second touch already places the first point, at the centre of tile (1, 2).
  // Counting begins after it.
  ASSERT_EQ(line->positionCount(), 1);
  EXPECT_EQ(line->GetPosition(0), (Vec3{3, 2.5f, -1}));
  const Vec3 end{3, 8.5f, -1};
  int frames = 0;
  // Rows 2 to 8 make seven points, so the last has index 6. The line counts as complete when that
  // point exists and also sits exactly on the end tile's centre; the cap of 100 ends a line that
  // never gets there.
  while (frames < 100 && !(line->positionCount() == 7 && line->GetPosition(6) == end)) {
    Frame(dt);
    ++frames;
  }
  EXPECT_EQ(frames, GetParam().drawFrames);
  int hold = 0;
  while (hold < 200 && line->positionCount() > 0) {
    Frame(dt);
    ++hold;
  }
  // The tolerance allows one frame either way. At 60 fps the expected 0.2167 s is 13 frames, and
  // 12 or 14 also pass.
  EXPECT_NEAR(hold * dt, 0.2f + dt, dt + 1e-4f);  // 0.2 s, then one more frame
  EXPECT_FALSE(board->IsDrawLine);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LineTiming,
                         testing::Values(LineCase{30, 1}, LineCase{60, 5}, LineCase{120, 15}));

// A deal renders its labels before the first frame that shows the tiles: that frame draws
// every tile's label, exactly as a label rendered at once (text and size), for a Korean and an
// English game.
TEST_F(PlayFixture, TheFirstFrameDrawsEveryDealtLabel) {
  for (const engine::SystemLanguage game : {engine::SystemLanguage::Korean, engine::SystemLanguage::English}) {
    // The language is set before the build because the deal renders the labels. The setting is
    // static and outlives the test body; the fixture's TearDown puts Korean back.
    BoardLanguage::game = game;
    ASSERT_TRUE(Build(12, 4, 9, 3));
    Frame();
    engine::DrawList list;
    world.BuildDrawList(list);
    // Nine words make 18 tiles, a word and a meaning each. Without this count an empty deal would
    // pass the loop below without checking anything.
    ASSERT_EQ(board->usedItemCoords.size(), 18u);
    for (engine::Vec3Int c : board->usedItemCoords) {
      BoardItemWord* t = board->ItemAt(c);
      // Text and size are copied before RenderLabel() runs again, since it writes to the same
      // label. If the drawn label had been stale, the fresh one would differ from the copy.
      const std::string drawn = t->Text_Disp->text;
      const float size = t->Text_Disp->fontSize;
      const bool showsMeaning = !t->isEnglishWord && game == engine::SystemLanguage::Korean;
      EXPECT_FALSE(list.FindText(showsMeaning ? t->mean : t->word).empty()) << t->word;
      t->RenderLabel();
      EXPECT_EQ(drawn, t->Text_Disp->text);
      EXPECT_EQ(size, t->Text_Disp->fontSize);
    }
  }
}

// What the player sees mid-line: a bright line over the tiles, then two bursts. With
// MOLBANE_BOARD_SHOT=<folder> set, the two moments are also written as PNGs there.
TEST_F(PlayFixture, LineAndBurstsAreDrawn) {
  ASSERT_TRUE(Build(12, 4, 9, 5));
  // The board picks a pair it can connect itself, so the two touches are sure to start a line
  // whatever seed 5 deals.
  const Molbane::TilePair pair = board->FindOnePair();
  ASSERT_TRUE(pair.first && pair.second);
  Touch(pair.first);
  Touch(pair.second);
  for (int i = 0; i < 3; ++i) Frame();
  engine::DrawList list;
  world.BuildDrawList(list);
  // Looks for a line with at least two points, which a line that has just started does not have
  // yet, and a width of at least 4. Exactly one is expected, so a second line drawn by mistake
  // fails too.
  auto lines = std::count_if(list.cmds.begin(), list.cmds.end(), [](const engine::DrawCmd& c) {
    return c.kind == engine::DrawKind::Line && c.points.size() >= 2 && c.width >= 4;
  });
  EXPECT_EQ(lines, 1);
  const char* shots = std::getenv("MOLBANE_BOARD_SHOT");
#ifdef MOLBANE_HAVE_SDL
  if (shots) platform::sdl::WriteScreenshot(list, 540, 960, std::string(shots) + "/board_line.png");
#endif
  while (pair.first->m_State != E_BoardItemState::Empty) Frame();
  // The bursts start as the tiles empty. Six more frames give their particles time to appear
  // before the circles are counted.
  for (int i = 0; i < 6; ++i) Frame();
  engine::DrawList after;
  world.BuildDrawList(after);
  auto dots = std::count_if(after.cmds.begin(), after.cmds.end(),
                            [](const engine::DrawCmd& c) { return c.kind == engine::DrawKind::Circle; });
  EXPECT_GE(dots, 20);
#ifdef MOLBANE_HAVE_SDL
  if (shots) platform::sdl::WriteScreenshot(after, 540, 960, std::string(shots) + "/board_burst.png");
#endif
  (void)shots;
}

// ---- after a removal: re-deal or nothing ----------------------------------------------------

// Pair 0 at the top connects; the other tiles sit in sealed pockets of the walled board.
// `pockets` lists them as (x, y, seq, isWord).
struct Pocket {
  int x, y, seq;
  bool isWord;
};
class RedealFixture : public PlayFixture {
 protected:
  // Builds the top pair and the pockets, then walls up every other interior cell. The ring stays
  // open, so a pocket must not touch the border. The count of 1 proves that the top pair connects
  // and nothing else does; a failure here leaves only Layout(), not the calling test.
  void Layout(const std::vector<Pocket>& pockets) {
    BlankBoard();
    a = Tile(1, 1, 0, true);
    b = Tile(2, 1, 0, false);
    std::vector<Vec3Int> open{{1, 1, 0}, {2, 1, 0}};
    for (const Pocket& p : pockets) {
      rest.push_back(Tile(p.x, p.y, p.seq, p.isWord));
      open.push_back({p.x, p.y, 0});
    }
    WallAllBut(open);
    ASSERT_EQ(board->FindMatchingCountAll(), 1);
  }
  // One second covers the line, its hold and whatever re-deals follow the removal.
  void RemoveTheTopPair() {
    Touch(a);
    Touch(b);
    RunFor(1.0f);
  }
  BoardItemWord *a = nullptr, *b = nullptr;
  std::vector<BoardItemWord*> rest;
};

// Two two-cell pockets, each holding halves of different words: some re-deals unlock them.
const std::vector<Pocket> kUnlockable{{2, 5, 1, true}, {3, 5, 2, true}, {2, 9, 1, false}, {3, 9, 2, false}};
// Four one-cell pockets: no re-deal can ever connect anything.
const std::vector<Pocket> kSealed{{2, 4, 1, true}, {3, 6, 1, false}, {2, 8, 2, true}, {3, 10, 2, false}};

// The pockets start as two words above and two meanings below. Swapping the word of 2 at (3, 5)
// with the meaning of 1 at (2, 9) would leave both pockets holding a complete pair, so some try
// soon succeeds. No tile is lost on the way and no notice is shown.
TEST_F(RedealFixture, LastConnectablePairStartsASilentRedeal) {
  Layout(kUnlockable);
  RemoveTheTopPair();
  EXPECT_GE(board->lastRedealTries, 1);
  EXPECT_GT(board->FindMatchingCountAll(), 0);
  EXPECT_EQ(board->usedItemCoords.size(), 4u);
  EXPECT_TRUE(notices.empty());
}

// Re-dealing moves contents between cells but leaves the walls, so isolated cells stay
// unconnectable. After 100 tries the board gives up and empties the remaining tiles, which counts
// as a cleared stage.
TEST_F(RedealFixture, HundredFailedRedealsClearTheBoardAsWon) {
  Layout(kSealed);
  RemoveTheTopPair();
  EXPECT_EQ(board->lastRedealTries, 100);
  EXPECT_TRUE(board->IsStageClear());
  // The top pair plus the four sealed tiles. Wall() took its cells off the empty list, so they do
  // not count.
  EXPECT_EQ(board->emptyItemCoords.size(), 6u);
  for (const BoardItemWord* t : rest) {
    EXPECT_EQ(t->m_State, E_BoardItemState::Empty);
    EXPECT_TRUE(t->Text_Disp->text.empty());
    EXPECT_FALSE(t->collider->enabled());
  }
  EXPECT_TRUE(notices.empty());
}

// With no tiles left there is nothing to connect, and that must not be taken for a stuck board:
// the re-deal count stays at 0.
TEST_F(PlayFixture, LastPairOfTheBoardStartsNothing) {
  BlankBoard();
  BoardItemWord* a = Tile(2, 6, 0, true);
  BoardItemWord* b = Tile(4, 11, 0, false);
  Touch(a);
  Touch(b);
  RunFor(1.0f);
  EXPECT_TRUE(board->IsStageClear());
  EXPECT_EQ(board->lastRedealTries, 0);
  EXPECT_EQ(player.ScoreCur(), 1);
}

TEST_F(RedealFixture, RedealWithMessageWaitsForTheWindowThenThreeQuarters) {
  Layout(kUnlockable);
  a->SetState(E_BoardItemState::Empty);
  b->SetState(E_BoardItemState::Empty);  // take the top pair off by hand
  engine::GameObject* window = engine::GameObject::Create("Canvas_ConfirmWindow");
  // The fixture's own notice returns null. This one returns a live object, which gives the
  // coroutine a window to wait for.
  board->services.noticeWindow = [&](const std::string& msg, const std::string& button) {
    notices.push_back(msg + "|" + button);
    return window;
  };
  board->StartCoroutine(board->InterMingleCor(true));
  // Checked before any frame has run: the notice goes out as soon as the coroutine starts.
  EXPECT_EQ(notices, (std::vector<std::string>{"text:Textid_Notice_AutoReAssignment|OK"}));
  RunFor(1.0f);
  EXPECT_EQ(board->lastRedealTries, 0);  // the window is still open
  engine::GameObject::Destroy(window);
  // The two waits lie on either side of the 0.75 s delay: nothing has happened at 0.7 s, and the
  // re-deal has run by about 0.8 s.
  RunFor(0.7f);
  EXPECT_EQ(board->lastRedealTries, 0);
  RunFor(0.1f);
  EXPECT_GE(board->lastRedealTries, 1);
}

// ---- hints and automatic removal ------------------------------------------------------------

TEST_F(PlayFixture, SecondHintIsRefusedWhileTheFirstStands) {
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  BoardItemWord* b = Tile(3, 1, 0, false);
  Tile(2, 7, 1, true);
  Tile(3, 9, 1, false);
  EXPECT_TRUE(board->Hint());
  EXPECT_EQ(board->hintList, (std::vector<BoardItemWord*>{a, b}));
  for (const BoardItemWord* t : {a, b}) {
    // The hint rings the tile; its face stays dark so the word reads as well as any other.
    EXPECT_EQ(t->_BackGroundColor->color, t->isEnglishWord ? t->m_InitBgColor : t->m_MeaningBgColor);
    EXPECT_EQ(t->m_SpriteRendererBg->color, QOR::Palette::C_Hint);
  }
  EXPECT_FALSE(board->Hint());
  EXPECT_EQ(board->hintList.size(), 2u);
}

TEST_F(PlayFixture, HintSurvivesARedealUntilBothMarkedTilesAreGone) {
  BlankBoard();
  for (int s = 0; s < 4; ++s) {
    Tile(1 + s, 2, s, true);
    Tile(1 + s, 9, s, false);
  }
  ASSERT_TRUE(board->Hint());
  const std::vector<BoardItemWord*> marked = board->hintList;
  // The re-deal swaps contents between tiles, while the hint belongs to the tiles themselves.
  // After it the marked two may hold halves of different words and leave the board in separate
  // removals.
  board->InterMingleInternal(nullptr);
  for (const BoardItemWord* t : marked) EXPECT_EQ(t->m_SpriteRendererBg->color, QOR::Palette::C_Hint);
  int removals = 0;
  // Four pairs allow at most four removals. A new hint must be refused before each one, as long as
  // either marked tile remains.
  while (!board->hintList.empty() && removals < 4) {
    EXPECT_FALSE(board->Hint());
    board->FindOnepairAndDel();
    RunFor(0.6f);
    ++removals;
  }
  EXPECT_TRUE(board->hintList.empty());
  // If the marked tiles went last the board is empty and there is nothing to hint, so the new hint
  // is asked for only when tiles are left.
  if (!board->usedItemCoords.empty()) EXPECT_TRUE(board->Hint());
}

TEST_F(PlayFixture, SecondAutomaticRemovalWhileOneRunsDoesNothing) {
  BlankBoard();
  BoardItemWord* a = Tile(1, 1, 0, true);
  Tile(2, 1, 0, false);
  BoardItemWord* c = Tile(2, 7, 1, true);
  Tile(3, 9, 1, false);
  // The first call marks its pair and raises IsWating at once, without a frame in between. That
  // flag is what turns away both the second call and the touch on c.
  board->FindOnepairAndDel();
  EXPECT_TRUE(board->IsWating);
  EXPECT_EQ(a->m_State, E_BoardItemState::Deleting);
  board->FindOnepairAndDel();
  Touch(c);  // touches wait too
  EXPECT_TRUE(board->selectedItems.empty());
  RunFor(1.0f);
  EXPECT_FALSE(board->IsWating);
  EXPECT_EQ(delCount, 1);
  EXPECT_EQ(c->m_State, E_BoardItemState::Used);
  EXPECT_TRUE(notices.empty());
}

// The same sealed layout as in the hundred-tries test, with a different ending: an automatic
// removal shows a notice and leaves the four tiles in place, where a removal by touch re-deals and
// finally clears them.
TEST_F(RedealFixture, AutomaticRemovalLeavingNoPairNoticesWithoutRedeal) {
  Layout(kSealed);
  board->FindOnepairAndDel();
  RunFor(1.0f);
  EXPECT_EQ(notices, (std::vector<std::string>{"text:Texid_Notice_NoMoreMatch|text:Txid_Ok"}));
  EXPECT_EQ(board->lastRedealTries, 0);
  EXPECT_EQ(board->usedItemCoords.size(), 4u);
  EXPECT_FALSE(board->IsWating);
}

TEST_F(PlayFixture, TearDownDuringAnAutomaticRemovalLetsTouchesBackIn) {
  BlankBoard();
  Tile(1, 1, 0, true);
  Tile(2, 1, 0, false);
  board->FindOnepairAndDel();
  ASSERT_TRUE(board->IsWating);
  // No frame runs between the start of the removal and the teardown, so ClearAndDestroy() itself
  // must lower both flags. If IsWating stayed up, the next board would ignore touches.
  board->ClearAndDestroy();
  EXPECT_FALSE(board->IsWating);
  EXPECT_FALSE(board->IsDrawLine);
}

// ---- clouds ---------------------------------------------------------------------------------

TEST_F(PlayFixture, CloudsDriftAcrossAndGoWithTheBoard) {
  BlankBoard();
  board->StartCoroutine(board->_CloudStartCor());
  // Steps of 0.1 s cover the 12.5 s in about 125 frames instead of 750.
  RunFor(12.5f, 0.1f);
  std::vector<P_Cloud*> clouds = AllOf<P_Cloud>();
  ASSERT_GE(clouds.size(), 1u);
  const P_Cloud* cloud = clouds[0];
  EXPECT_FLOAT_EQ(cloud->_startPos.x, 1);   // the ring column's centre
  // Columns 0 and 5 form the ring, so one beyond it is column 6, whose centre is 2 x 6 + 1 = 13.
  EXPECT_FLOAT_EQ(cloud->_endPos.x, 13);    // one column beyond the ring
  EXPECT_FLOAT_EQ(cloud->_startPos.z, -5);
  // From 0.5 to 13.5 are the centres of rows 0 to 13, the full height with the ring included.
  EXPECT_GE(cloud->_startPos.y, 0.5f);
  EXPECT_LE(cloud->_startPos.y, 13.5f);
  board->ClearAndDestroy();
  Frame();
  EXPECT_TRUE(AllOf<P_Cloud>().empty());
}

// ---- autoplay -------------------------------------------------------------------------------

class AutoplayBoards : public PlayFixture, public testing::WithParamInterface<int> {};

TEST_P(AutoplayBoards, AutoplayClearsABoardThroughTouches) {
  ASSERT_TRUE(Build(12, 4, 9, GetParam()));
  BoardAutoplay autoplay;
  std::vector<int> paths;
  autoplay.onTouch = [&](const BoardAutoplay::Touch& t) { paths.push_back(t.pathCells); };
  // Runs for at most 3600 frames, one minute of play. It also waits for the line to end after the
  // last tile has gone, so that the final pair's score is in before the totals are compared.
  for (int frame = 0; frame < 60 * 60 && !(board->IsStageClear() && !board->IsDrawLine); ++frame) {
    // Autoplay feeds its touches before the frame that handles them, in the same order as Touch()
    // does.
    autoplay.BetweenFrames(world);
    Frame();
  }
  EXPECT_TRUE(board->IsStageClear());
  ASSERT_FALSE(paths.empty());
  for (int p : paths) EXPECT_GE(p, 2);
  EXPECT_EQ(player.ScoreCur(), delCount);  // every pair came off through the touch path
  // onTouch is expected once per removed pair, not once per tile, so its records must match the
  // removal count.
  EXPECT_EQ(static_cast<size_t>(delCount), paths.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayBoards, testing::Values(1, 2, 3));
