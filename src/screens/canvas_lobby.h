// The lobby: the home screen between rounds. It shows the current word (the dictionary word
// at the player's level with its meaning, in the level's rainbow colour) and the level out of
// the dictionary size, and leads to play, options, review, the word finder, the leaderboard,
// sharing, rating and the credits; while the learner has words of their own, also to a round
// of those words.
//
// Canvas_Lobby_Level is a level panel whose widgets are found by name, Canvas_Coin a coin
// counter window and Canvas_Heart a row of life icons (the maze mode's).
#pragma once
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/tween/ui_animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class Canvas_Lobby : public QOR::CanvasWindow<Canvas_Lobby> {
 public:
  QOR::QorCustomButton* Button_Option = nullptr;
  engine::CanvasGroup* CanvasGroup_Logo = nullptr;   // pulses while the lobby is shown
  QOR::QorCustomButton* Button_Apple = nullptr;      // no action
  engine::Text* Text_Apple = nullptr;                // the apple count, written on Show
  engine::Text* Text_CurrentWord = nullptr;
  engine::Text* Text_CurrentOrder = nullptr;         // "level / dictionary size"
  QOR::QorCustomButton* Button_Play = nullptr;
  // The match panel's controls: in and out of the panel, refresh, rank, and the match.
  QOR::QorCustomButton *Button_PVP = nullptr, *Button_ChangeToPvp = nullptr, *Button_ChangeToSingle = nullptr,
                       *Button_PvpRefresh = nullptr, *Button_PvpRank = nullptr;
  engine::Text* Text_PvpButtonName = nullptr;
  QOR::QorCustomButton* Button_Rank = nullptr;
  QOR::QorCustomButton* Button_Rating = nullptr;
  QOR::QorCustomButton* Button_Creadit = nullptr;
  QOR::QorCustomButton* Button_Review = nullptr;
  QOR::QorCustomButton* Button_Share = nullptr;
  QOR::QorCustomButton* Button_FindWord = nullptr;
  QOR::QorCustomButton* Button_Maze = nullptr;       // a run of the maze mode
  QOR::QorCustomButton* Button_Stage = nullptr;      // the stage select of the hundred-word mode
  // A round of the learner's own words; shown only while that list holds words. Beside it the
  // play and stage buttons take the places of the two layout slots.
  QOR::QorCustomButton* Button_MyWords = nullptr;
  engine::RectTransform* Layout_PlayBeside = nullptr;
  engine::RectTransform* Layout_StageBeside = nullptr;
  engine::RectTransform* Panel_Single = nullptr;
  engine::RectTransform* Panel_Pvp = nullptr;
  engine::Text* Text_CurrentPoint = nullptr;         // match rating
  engine::Text* Text_CurrentWinLose = nullptr;       // match record
  float lPositionX = 0, rPositionX = 0;              // one screen width left / right of the single panel

  void Awake() override;
  void OnDisable() override;       // ends the logo pulse
  void Update() override;          // the my-words button comes when a word file brings words

  void Show() override;
  void ON_Single();                // slides the single panel in, the match panel out
  void ON_Multi();                 // the reverse, with the match rating and record
  void OnOption();                 // the options window unless it is shown
  void ON_Play();                  // readies speech, then a round at the player's level
  void OnGoogleRank();
  void OnReview();
  void OnFindWord();
  void OnMaze();
  void OnStage();                 // the stage select
  void OnMyWords();                // a round of the learner's own words
  void OnShare();
  void OnRating();                 // asks for a store rating
  void OnCreadit();                // fades over to the credits
  void OnNaver();                  // the maker's forum page (no control is bound to it)
  void RefreshSuccess();           // the match rating and record

  static void Describe(engine::TypeInfo<Canvas_Lobby>& t);

 private:
  engine::RectTransform* MatchCard() const;  // the match panel's content, on while it is in view
  bool MyWordsWanted() const;                // the learner has words, and the layout has their button
  void PlaceMyWords();                       // the my-words button shown or not, the row laid out for it
  // A button's place: where the layout put it, and where it goes beside the my-words button.
  struct Place {
    engine::Vec2 position, size;
  };
  Place playAlone_, stageAlone_;
  bool myWordsShown_ = false;
};

// A level panel; nothing fills its widgets.
class Canvas_Lobby_Level : public engine::Component {
 public:
  engine::Text* Text_Caption = nullptr;
  engine::Image* Image_ProgressBar = nullptr;
  engine::Text* Text_ProgressRate = nullptr;
  engine::Text* Text_BestTime = nullptr;
  engine::Text* Text_LevelInfo = nullptr;
  engine::Button* Button_Example = nullptr;
  engine::Button* Button_Challenge = nullptr;
  engine::RectTransform* Rt_Mask = nullptr;

  static void Describe(engine::TypeInfo<Canvas_Lobby_Level>& t);
};

// The coin counter window.
class Canvas_Coin : public CanvasWindowSingletone<Canvas_Coin> {
 public:
  engine::UiAnimator* animator = nullptr;
  engine::Text* Text_Coin = nullptr;

  // A changed text is written; then, when shown, the counter slides in with the coin clip.
  void UpdateCoinCount(const std::string& coinCountString);
  static void Describe(engine::TypeInfo<Canvas_Coin>& t);
};

// A row of life icons: copies of Image_Sheild_Sample under RT_PanelHearts.
class Canvas_Heart : public QOR::CanvasWindow<Canvas_Heart> {
 public:
  engine::RectTransform* RT_PanelHearts = nullptr;
  engine::Image* Image_Sheild_Sample = nullptr;   // the icon template, a child of the panel
  std::vector<engine::Image*> Image_Sheilds;      // never filled

  void Awake() override;                          // the template is switched off
  // Adds or removes icons until the panel holds `countTo` (negative: nothing happens).
  void UpdateHeartCount(int countTo);
  static void Describe(engine::TypeInfo<Canvas_Heart>& t);
};
