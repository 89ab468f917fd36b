// The ranking window: the rows of one leaderboard of the play services (rank, name, score,
// word level), best first, the player's own row highlighted (and added under the best rows when
// it is not among them). Its rank button switches between the score board and the word-level
// board. It is the play services' leaderboard screen: GooglePlayManager::ShowLeaderBoardUi
// opens it.
#pragma once
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "services/play_services.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

// One row of the ranking.
class Canvas_RankRow : public engine::Component {
 public:
  engine::Text* Text_Rank = nullptr;
  engine::Text* Text_Name = nullptr;
  engine::Text* Text_Score = nullptr;
  engine::Text* Text_Level = nullptr;
  engine::Image* Image_Bg = nullptr;  // brighter on the player's own row

  void Set(const play::ScoreRow& row);
  bool IsHighlighted() const { return highlighted_; }
  static void Describe(engine::TypeInfo<Canvas_RankRow>& t);

 private:
  bool highlighted_ = false;
};

class Canvas_Rank : public QOR::CanvasWindow<Canvas_Rank> {
 public:
  static constexpr int kTopRows = 10;  // rows of the best players; the player's own row may follow

  QOR::QorCustomButton* Button_Back = nullptr;
  QOR::QorCustomButton* Button_Rank = nullptr;  // switches the board
  engine::Text* Text_Board = nullptr;           // the board shown
  engine::Text* Text_RankButton = nullptr;      // the board the button switches to
  engine::Text* Text_Empty = nullptr;           // no scores yet, or not signed in
  engine::GameObject* Rows = nullptr;           // parent of the Canvas_RankRow rows, in order

  void Awake() override;
  void OnDestroy() override;
  void Show() override;  // back key, the current board's rows
  void Hide() override;
  void OnRank();         // the other board

  // The board shown: its name in the settings' "leaderboards" ("score" or "wordLevel").
  const std::string& Board() const { return board_; }
  // The rows shown now (tests).
  std::vector<Canvas_RankRow*> ShownRows() const;

  static void Describe(engine::TypeInfo<Canvas_Rank>& t);

 private:
  QOR::Action HideAction() { return QOR::Action::Bind<Canvas_Rank>(this, &Canvas_Rank::Hide); }
  void Refresh();
  std::vector<Canvas_RankRow*> rows_;
  std::string board_ = "score";
};
