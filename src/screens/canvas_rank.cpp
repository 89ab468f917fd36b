/*
 * Fills a fixed set of row widgets from one leaderboard and registers the window as the screen the
 * play services open. Awake collects the rows once; Show and the board switch both go through
 * Refresh, which reloads the scores and decides between rows and a message. The name of the
 * current board is the only state that selects what is loaded, and it survives closing the window.
 * The back-key entry is added on Show and removed on Hide, so the two must stay paired.
 */
#include "screens/canvas_rank.h"

#include "core/sm.h"
#include "engine/log.h"
#include "screens/screen_common.h"
#include "services/google_play_manager.h"
#include "ui/qor_esc_control.h"

using namespace Screens;

namespace {
constexpr engine::Color kRowColor = engine::Color::Rgb255(0x1F, 0x27, 0x42);
constexpr engine::Color kRowOutline = engine::Color::Rgb255(0x36, 0x41, 0x6B);
constexpr engine::Color kOwnColor = engine::Color::Rgb255(0x3A, 0x33, 0x4A);
constexpr engine::Color kOwnOutline = engine::Color::Rgb255(0xF2, 0xC1, 0x4E);

// Any name other than "score" gets the word-level title.
const char* BoardTitle(const std::string& board) {
  return board == "score" ? "Txid_Ui_RankByScore" : "Txid_Ui_RankByLevel";
}
}  // namespace

// ---- Canvas_RankRow ---------------------------------------------------------------------------

void Canvas_RankRow::Describe(engine::TypeInfo<Canvas_RankRow>& t) {
  t.Ref("Text_Rank", &Canvas_RankRow::Text_Rank)
      .Ref("Text_Name", &Canvas_RankRow::Text_Name)
      .Ref("Text_Score", &Canvas_RankRow::Text_Score)
      .Ref("Text_Level", &Canvas_RankRow::Text_Level)
      .Ref("Image_Bg", &Canvas_RankRow::Image_Bg);
}

// Rows are reused between refreshes, so both colours and the outline width are set in either case;
// otherwise a row that once held the player would stay highlighted.
void Canvas_RankRow::Set(const play::ScoreRow& row) {
  highlighted_ = row.isPlayer;
  if (Text_Rank) Text_Rank->text = std::to_string(row.rank);
  if (Text_Name) Text_Name->text = row.name;
  if (Text_Score) Text_Score->text = std::to_string(row.score);
  if (Text_Level) Text_Level->text = std::to_string(row.level);
  if (Image_Bg) {
    Image_Bg->color = row.isPlayer ? kOwnColor : kRowColor;
    Image_Bg->outlineColor = row.isPlayer ? kOwnOutline : kRowOutline;
    Image_Bg->outlineWidth = row.isPlayer ? 5 : 2;
  }
}

// ---- Canvas_Rank ------------------------------------------------------------------------------

void Canvas_Rank::Describe(engine::TypeInfo<Canvas_Rank>& t) {
  t.Ref("Button_Back", &Canvas_Rank::Button_Back)
      .Ref("Button_Rank", &Canvas_Rank::Button_Rank)
      .Ref("Text_Board", &Canvas_Rank::Text_Board)
      .Ref("Text_RankButton", &Canvas_Rank::Text_RankButton)
      .Ref("Text_Empty", &Canvas_Rank::Text_Empty)
      .Ref("Rows", &Canvas_Rank::Rows);
}

void Canvas_Rank::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (Button_Back) Button_Back->OnPointClick = [this] { Hide(); };
  if (Button_Rank) Button_Rank->OnPointClick = [this] { OnRank(); };
  // Child order becomes ranking order, since Refresh puts score i into row i. Children without a
  // row component are passed over.
  if (Rows)
    for (int i = 0; i < Rows->ChildCount(); ++i)
      if (auto* row = Rows->Child(i)->GetComponent<Canvas_RankRow>()) rows_.push_back(row);
  if (rows_.empty()) engine::Log::Errorf(gameObject()->Path(), ": the ranking has no rows");
  // The hook captures no pointer and looks the window up at each call.
  GooglePlayManager::leaderboardScreen = [] {
    if (Canvas_Rank* rank = Canvas_Rank::inst()) rank->Show();
  };
}

void Canvas_Rank::OnDestroy() {
  // Only the instance that installed the hook clears it, so destroying a duplicate leaves the hook
  // in place.
  if (IsFirst) GooglePlayManager::leaderboardScreen = nullptr;
  CanvasWindow::OnDestroy();
}

void Canvas_Rank::Show() {
  // A repeated call would put a second Hide on the back-key stack; it also means an open window is
  // not reloaded.
  if (IsShow()) return;
  CanvasWindow::Show();
  QOR::QorEscControl::_Add(HideAction());
  Refresh();
}

void Canvas_Rank::Hide() {
  // Tested before the base Hide, while the window still counts as shown. The action is built anew
  // here, so removal depends on it matching the one Show added by object and method.
  if (IsShow()) QOR::QorEscControl::_Remove(HideAction());
  CanvasWindow::Hide();
}

void Canvas_Rank::OnRank() {
  board_ = board_ == "score" ? "wordLevel" : "score";
  Refresh();
}

std::vector<Canvas_RankRow*> Canvas_Rank::ShownRows() const {
  std::vector<Canvas_RankRow*> shown;
  // Reads each row's own active flag, as Refresh set it, so the result does not depend on whether
  // a parent is active.
  for (Canvas_RankRow* row : rows_)
    if (row->gameObject()->activeSelf()) shown.push_back(row);
  return shown;
}

void Canvas_Rank::Refresh() {
  if (Text_Board) Text_Board->text = Text(BoardTitle(board_));
  // The button names the board a press would lead to, the opposite of the heading.
  if (Text_RankButton) Text_RankButton->text = Text(BoardTitle(board_ == "score" ? "wordLevel" : "score"));
  std::vector<play::ScoreRow> scores;
  std::string empty;
  if (!GooglePlayManager::IsSignedIn()) {
    empty = Text("Txid_Ui_RankSignedOut");
  } else {
    scores = GooglePlayManager::LoadLeaderboard(board_, kTopRows);
    if (scores.empty()) empty = Text("Txid_Ui_RankEmpty");
  }
  // The player's own row may follow the ten best, so a full list can need eleven places. With only
  // ten, the eleventh score is dropped, and the cut keeps the index below within both lists.
  if (scores.size() > rows_.size()) {
    engine::Log::Warningf("Canvas_Rank: ", scores.size(), " rows for ", rows_.size(), " places; the last are left out");
    scores.resize(rows_.size());
  }
  for (size_t i = 0; i < rows_.size(); ++i) {
    const bool used = i < scores.size();
    // Rows beyond the scores are switched off: with 3 scores and 11 rows, rows 0 to 2 are filled
    // and 3 to 10 hidden, along with whatever the previous board left in them.
    rows_[i]->gameObject()->SetActive(used);
    if (used) rows_[i]->Set(scores[i]);
  }
  if (Text_Empty) {
    Text_Empty->text = empty;
    // The message stays empty when scores were loaded, which hides the label behind a filled list.
    Text_Empty->gameObject()->SetActive(!empty.empty());
  }
}
