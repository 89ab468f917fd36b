// The game without a pointer: Tab reaches every button a finger could press on the lobby and
// on a confirmation window over it, Enter presses them, and a whole round is won with the
// arrow keys, Enter, Space and H alone.
#include <deque>
#include <map>
#include <set>

#include "board/board_cursor.h"
#include "engine/ui/event_system.h"
#include "engine/ui/keyboard_focus.h"
#include "integration/game_fixture.h"
#include "progress/player_info.h"
#include "ui/qor_custom_button.h"

using engine::GameObject;
using engine::InputEvent;
using D = InputEvent::Direction;

namespace {

class KeyboardPlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::KeyboardFocus::Main().Clear();
  }
  void Key(InputEvent::Type type, bool shift = false, D d = D::None, char letter = 0) {
    InputEvent e;
    e.type = type;
    e.shift = shift;
    e.direction = d;
    e.letter = letter;
    world->input().Feed(e);
    Frame();
  }
  void Tab() { Key(InputEvent::Type::TabKey); }
  void Enter() { Key(InputEvent::Type::EnterKey); }
  void Arrow(D d) { Key(InputEvent::Type::DirectionKey, false, d); }
  static GameObject* Focused() { return engine::KeyboardFocus::Main().Focused(); }

  // Every custom button a finger at its centre would press now (found without the focus code).
  std::set<GameObject*> FingerReachable() {
    std::vector<engine::UiNode> nodes;
    engine::CollectUi(nodes);
    std::set<GameObject*> out;
    for (const engine::UiNode& n : nodes) {
      if (!n.object->GetComponent<QOR::QorCustomButton>() || !n.interactable || !n.blocksRaycasts) continue;
      const engine::Rect r = n.screen;
      for (GameObject* h = engine::RaycastUi(nodes, {r.x + r.w / 2, r.y + r.h / 2}); h; h = h->parent()) {
        if (h->GetComponent<QOR::QorCustomButton>()) {
          if (h == n.object) out.insert(h);
          break;
        }
      }
    }
    return out;
  }
  // Tab until the focus comes back to where the cycle began; the objects in visiting order.
  std::vector<GameObject*> TabCycle() {
    std::vector<GameObject*> seen;
    for (int i = 0; i < 60; ++i) {
      Tab();
      if (!seen.empty() && Focused() == seen.front()) break;
      seen.push_back(Focused());
    }
    return seen;
  }
  bool TabTo(const std::string& name) {
    for (int i = 0; i < 60; ++i) {
      Tab();
      if (Focused() && Focused()->name == name) return true;
    }
    return false;
  }

  // Arrows that take the cursor from where it is to `target`, found over the cursor's own moves.
  std::vector<D> ArrowsTo(engine::Vec3Int target) {
    const engine::Vec3Int from = Cursor().cell;
    std::map<std::pair<int, int>, std::vector<D>> paths{{{from.x, from.y}, {}}};
    std::deque<engine::Vec3Int> open{from};
    while (!open.empty()) {
      const engine::Vec3Int c = open.front();
      open.pop_front();
      const std::vector<D> path = paths[{c.x, c.y}];
      if (c == target) return path;
      for (D d : {D::Up, D::Down, D::Left, D::Right}) {
        const auto next = BoardCursor::NextCell(Board(), c, d);
        if (!next || paths.count({next->x, next->y})) continue;
        std::vector<D> longer = path;
        longer.push_back(d);
        paths[{next->x, next->y}] = longer;
        open.push_back(*next);
      }
    }
    ADD_FAILURE() << "no arrows lead to " << target.x << "," << target.y;
    return {};
  }
  void MoveTo(engine::Vec3Int target) {
    for (D d : ArrowsTo(target)) Arrow(d);
    EXPECT_EQ(Cursor().cell, target);
  }
  static BoardCursor& Cursor() { return *Board().GetComponent<BoardCursor>(); }
};

}  // namespace

TEST_F(KeyboardPlayTest, TabReachesEveryButtonOfTheLobbyAndOfAConfirmationWindowAndEnterPressesThem) {
  ASSERT_TRUE(RunUntil([this] { return Pressable("Button_Play") != nullptr; }));
  const std::vector<GameObject*> lobby = TabCycle();
  EXPECT_EQ(std::set<GameObject*>(lobby.begin(), lobby.end()), FingerReachable());
  EXPECT_GE(lobby.size(), 10u);
  EXPECT_EQ(std::set<GameObject*>(lobby.begin(), lobby.end()).size(), lobby.size());  // each once

  // The rating question over the lobby: only its buttons are in reach, and Enter answers it.
  ASSERT_TRUE(TabTo("Button_Rating"));
  Enter();
  ASSERT_TRUE(RunUntil([this] { return Pressable("Button_B") != nullptr; }));
  Frame();
  EXPECT_EQ(Focused(), nullptr);  // another window: the focus starts afresh
  const std::vector<GameObject*> question = TabCycle();
  EXPECT_EQ(std::set<GameObject*>(question.begin(), question.end()), FingerReachable());
  ASSERT_FALSE(question.empty());
  for (GameObject* b : question) EXPECT_NE(b->name.rfind("Button_", 0), std::string::npos) << b->Path();
  const GameObject* lobbyPlay = Pressable("Button_Play");
  EXPECT_EQ(lobbyPlay, nullptr);  // covered by the question
  ASSERT_TRUE(TabTo("Button_B"));
  Enter();
  EXPECT_TRUE(RunUntil([this] { return Pressable("Button_Play") != nullptr; }));  // closed, the lobby is back
}

TEST_F(KeyboardPlayTest, AWholeRoundIsWonWithTheArrowsEnterSpaceAndHAlone) {
  const int level = gm->playerInfo._wordLevel;
  ASSERT_TRUE(RunUntil([this] { return Pressable("Button_Play") != nullptr; }));
  ASSERT_TRUE(TabTo("Button_Play"));
  Enter();
  ASSERT_TRUE(RunUntil([this] { return gm->CurrentFlow() == QOR::GameFlow::Round; }));
  ASSERT_TRUE(RunUntil([] { return Canvas_Play::inst()->m_CanInput(); }));

  // H is the hint button: 25 apples for a marked pair.
  const int apples = gm->playerInfo._apple;
  Key(InputEvent::Type::LetterKey, false, D::None, 'h');
  EXPECT_EQ(Board().hintList.size(), 2u);
  EXPECT_EQ(gm->playerInfo._apple, apples - QOR::PlayerInfo::_appleHint);

  Arrow(D::Right);  // shows the cursor
  ASSERT_TRUE(Cursor().IsDrawn());
  for (int pairs = 0; pairs < 40 && !Board().usedItemCoords.empty(); ++pairs) {
    const Molbane::TilePair pair = Board().FindOnePair();
    ASSERT_NE(pair.first, nullptr);
    MoveTo(pair.first->coord);
    Enter();
    MoveTo(pair.second->coord);
    Key(InputEvent::Type::SpaceKey);
    EXPECT_TRUE(RunUntil([&] { return pair.second->m_State == E_BoardItemState::Empty; }, 2)) << "pair " << pairs;
    Step(0.1f);
  }
  EXPECT_TRUE(Board().usedItemCoords.empty());
  EXPECT_TRUE(RunUntil([&] { return gm->playerInfo._wordLevel == level + 1; }, 5));
  EXPECT_TRUE(RunUntil([] { return Canvas_Success::inst()->IsShow(); }, 5));
  EXPECT_FALSE(Cursor().IsDrawn());
}
