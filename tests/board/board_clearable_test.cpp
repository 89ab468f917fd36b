// Every dealt board can be cleared. An exact solver (a memoised search over the sets of pairs
// already removed, asking the board's own connection test at each step) decides it for
// thousands of seeded deals, and the order the fill lists must clear the deal pair by pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board_fixture.h"

using engine::Vec3Int;

namespace {

using Pair = std::pair<BoardItemWord*, BoardItemWord*>;

// The Used pairs on the board (word tile, meaning tile), in order of the word; a word whose
// two tiles are not both there gets a null side.
std::vector<Pair> DealtPairs(const Molbane& b) {
  std::vector<Pair> pairs;
  for (int y = 1; y < b.rowCount - 1; ++y)
    for (int x = 1; x < b.colCount - 1; ++x) {
      BoardItemWord* t = b.ItemAt({x, y, 0});
      if (t->m_State != E_BoardItemState::Used || t->seqNum < 0) continue;
      if (static_cast<size_t>(t->seqNum) >= pairs.size()) pairs.resize(static_cast<size_t>(t->seqNum) + 1);
      (t->isEnglishWord ? pairs[static_cast<size_t>(t->seqNum)].first : pairs[static_cast<size_t>(t->seqNum)].second) = t;
    }
  return pairs;
}

// Whether the pairs can all be removed, one connected pair at a time. The board is put into
// each removal state in turn (removed pairs Empty, the rest Used) and left with every pair
// Used again. At most 2^pairs states, each searched once.
class ClearSolver {
 public:
  ClearSolver(const Molbane& board, std::vector<Pair> pairs)
      : board_(board), pairs_(std::move(pairs)), memo_(size_t{1} << pairs_.size(), kUnknown) {}

  bool Clearable() {
    const bool clearable = Solve(0);
    Show(0);
    return clearable;
  }

 private:
  static constexpr int8_t kUnknown = -1;

  void Show(uint32_t removed) {
    for (size_t i = 0; i < pairs_.size(); ++i) {
      const E_BoardItemState s = removed >> i & 1 ? E_BoardItemState::Empty : E_BoardItemState::Used;
      pairs_[i].first->SetState(s);
      pairs_[i].second->SetState(s);
    }
  }
  bool Solve(uint32_t removed) {
    if (removed + 1 == memo_.size()) return true;
    int8_t& known = memo_[removed];
    if (known != kUnknown) return known == 1;
    for (size_t i = 0; i < pairs_.size(); ++i) {
      if (removed >> i & 1) continue;
      Show(removed);
      std::optional<CornerPath> path;
      if (board_.MatchCheck(pairs_[i].first, pairs_[i].second, path) && Solve(removed | 1u << i)) {
        known = 1;
        return true;
      }
    }
    known = 0;
    return false;
  }

  const Molbane& board_;
  std::vector<Pair> pairs_;
  std::vector<int8_t> memo_;
};

// The first listed pair whose tiles do not connect when the pairs listed before it are gone;
// -1 when the whole list clears. The board's states are restored afterwards.
int FirstStuckInListedOrder(Molbane& b) {
  const std::vector<Vec3Int>& order = b.usedItemCoords;
  int stuck = -1;
  for (size_t i = 0; i + 1 < order.size() && stuck < 0; i += 2) {
    BoardItemWord* t1 = b.ItemAt(order[i]);
    BoardItemWord* t2 = b.ItemAt(order[i + 1]);
    std::optional<CornerPath> path;
    if (!BoardItemWord::IsPair(t1, t2) || !b.MatchCheck(t1, t2, path)) stuck = static_cast<int>(i / 2);
    else t1->SetState(E_BoardItemState::Empty), t2->SetState(E_BoardItemState::Empty);
  }
  for (Vec3Int c : order) b.ItemAt(c)->SetState(E_BoardItemState::Used);
  return stuck;
}

std::string Describe(const std::vector<Pair>& pairs) {
  std::ostringstream out;
  for (const Pair& p : pairs)
    out << " " << p.first->seqNum << ":(" << p.first->coord.x << "," << p.first->coord.y << ")-(" << p.second->coord.x
        << "," << p.second->coord.y << ")";
  return out.str();
}

// Under the sanitizers the builds and searches run ten to twenty times slower; a sanitized
// build deals fewer boards.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLBANE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MOLBANE_TEST_ASAN)
constexpr int kSeeds = 2000;
#else
constexpr int kSeeds = 10000;
#endif

}  // namespace

// The solver tells the interlocked block (two words on the corners of a 2 x 2 square, each
// word's tiles on a diagonal) from a block that comes apart, wherever the other tiles are.
TEST_F(BoardFixture, BoardClearSolverSeesInterlockedBlocks) {
  struct Case {
    const char* name;
    Vec3Int a1, a2, b1, b2;
    bool clearable;
  };
  const Case cases[] = {
      {"diagonals interlock", {1, 6}, {2, 7}, {2, 6}, {1, 7}, false},
      {"diagonals interlock in the corner", {1, 1}, {2, 2}, {2, 1}, {1, 2}, false},
      {"rows come apart", {1, 6}, {2, 6}, {1, 7}, {2, 7}, true},
      {"columns come apart", {1, 6}, {1, 7}, {2, 6}, {2, 7}, true},
  };
  for (const Case& c : cases) {
    BlankBoard();
    Put(c.a1.x, c.a1.y, 0, true);
    Put(c.a2.x, c.a2.y, 0, false);
    Put(c.b1.x, c.b1.y, 1, true);
    Put(c.b2.x, c.b2.y, 1, false);
    Put(4, 12, 2, true);  // a free pair elsewhere changes nothing
    Put(3, 1, 2, false);
    const std::vector<Pair> pairs = DealtPairs(*board);
    ASSERT_EQ(pairs.size(), 3u) << c.name;
    EXPECT_EQ(ClearSolver(*board, pairs).Clearable(), c.clearable) << c.name;
    for (const Pair& p : pairs) EXPECT_EQ(p.first->m_State, E_BoardItemState::Used) << c.name;
  }
}

// Every deal the fill reports cleared, and both the fill's listed order and the solver clear
// it. A fill that takes its first placed pair off without asking whether it connects lists
// a stuck first pair in about a quarter of the deals, and deals about one board in a
// thousand that no play clears (seed 457: the interlocked block (1,6)-(2,7) / (2,6)-(1,7)).
TEST_F(BoardFixture, BoardEverySeededDealClears) {
  // How many deals failed a check, and the first few of them.
  struct Tally {
    int count = 0;
    std::string examples;
    void Note(int seed, const std::vector<Pair>& pairs) {
      if (count++ < 3) examples += "\n  seed " + std::to_string(seed) + Describe(pairs);
    }
  };
  Tally notReported, stuckInOrder, unclearable;
  for (int seed = 0; seed < kSeeds; ++seed) {
    ASSERT_TRUE(Build(12, 4, 9, seed));
    const std::vector<Pair> pairs = DealtPairs(*board);
    ASSERT_EQ(pairs.size(), 9u) << "seed " << seed;
    for (const Pair& p : pairs) ASSERT_TRUE(p.first && p.second) << "seed " << seed;
    if (!board->lastFillCleared) notReported.Note(seed, pairs);
    else if (FirstStuckInListedOrder(*board) >= 0) stuckInOrder.Note(seed, pairs);
    if (!ClearSolver(*board, pairs).Clearable()) unclearable.Note(seed, pairs);
  }
  EXPECT_EQ(notReported.count, 0) << "deals the fill did not clear:" << notReported.examples;
  EXPECT_EQ(stuckInOrder.count, 0) << "deals whose listed order sticks:" << stuckInOrder.examples;
  EXPECT_EQ(unclearable.count, 0) << "deals no play clears:" << unclearable.examples;
}
