// The dictionary review, opened from the lobby: the whole dictionary a page of rows at a time,
// starting on the page of the player's current word. Each row (Canvas_ReviewPanelItem) shows
// the number and word, the meaning, and a button that speaks the word. The player's own word
// is highlighted on whichever page holds it; a found word is highlighted and scrolled to.
// The page size is the number of rows the layout holds. E_ReviewTitleState names the titles of
// review lists by period; no screen selects by it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;

enum class E_ReviewTitleState : int32_t {
  Total = 0, TotalX = 1, Today = 2, TodayX = 3, Day7 = 4, Day7X = 5, Day14 = 6, Day14X = 7, Day30 = 8, Day30X = 9,
};

// One row of the review.
class Canvas_ReviewPanelItem : public engine::Component {
 public:
  engine::Text* Text_Seq = nullptr;            // "{number}. {word}"
  engine::Text* Text_Word = nullptr;           // the English word (what the button speaks)
  engine::Text* Text_Mean = nullptr;           // the meaning, shrunk to fit the row
  QOR::QorCustomButton* QorButton_Sound = nullptr;
  engine::Image* Image_Bg = nullptr;           // the row's card; brighter on a highlighted row

  void Awake() override;
  // Fills the row; `highlight` marks the player's word or the word looked up.
  void Set(const std::string& seqText, const std::string& word, const std::string& mean, bool highlight);
  bool IsHighlighted() const { return highlighted_; }
  void OnSound();                              // speaks Text_Word in English
  static void Describe(engine::TypeInfo<Canvas_ReviewPanelItem>& t);

 private:
  bool highlighted_ = false;
  float meanMaxSize_ = 0;                      // the prefab's font size of Text_Mean
};

class Canvas_Review : public QOR::CanvasWindow<Canvas_Review> {
 public:
  UI_QorCustomAnimation* uiAni = nullptr;      // may be absent
  QOR::QorCustomButton* QorButton_Back = nullptr;
  engine::InputField* InputField_Find = nullptr;
  QOR::QorCustomButton* QorButton_Find = nullptr;
  QOR::QorCustomButton* QorButton_TabPrevious10 = nullptr;
  QOR::QorCustomButton* QorButton_TabNext10 = nullptr;
  engine::ScrollRect* ScrollRect_Panel = nullptr;
  engine::RectTransform* Rt_Content = nullptr;
  engine::Text* Text_Page = nullptr;           // "{first} - {last} / {count}" (optional)
  std::vector<Canvas_ReviewPanelItem*> canvas_ReviewPanelItems;  // the rows, in child order
  int32_t pageStartItemIndex = 0;              // the position targeted last

  void Awake() override;
  void LateUpdate() override;  // the search box keeps the focus while the window takes input
  // Opens the review on the page of the player's word and hides the lobby.
  void Show() override;
  // The window base's Hide, then the lobby when the game is in the lobby.
  void Hide() override;
  // Fills the page that holds `targetIndex`; with `focusTarget` that row is highlighted and,
  // two frames later, scrolled into view.
  void _RefreshItem(int targetIndex, bool focusTarget);
  void OnClose();              // the back button and the back key
  void OnStartIndexLeft();     // the page before (stays on the first)
  void OnStartIndexRight();    // the page after (stays on the last)
  void OnFind();               // the typed word's page, or "Txid_NoFindText"
  int PageSize() const { return static_cast<int>(canvas_ReviewPanelItems.size()); }
  static void Describe(engine::TypeInfo<Canvas_Review>& t);

 private:
  QOR::Action CloseAction() { return QOR::Action::Bind(this, &Canvas_Review::OnClose); }
  engine::Routine ScrollToRow(int row);
  void ShowLobby();
  engine::RoutineHandle scroll_;
};
