// The dictionary review, opened from the lobby: a list of words a page of rows at a time. It
// opens on all words, on the page of the player's current word; tabs switch to this week's
// words, the words missed, and the learner's own words (that tab only when there are some).
// Each row (Canvas_ReviewPanelItem) shows the number and word, the meaning, how often the word
// was dealt, cleared and missed, a button that speaks the word and a toggle that marks it as
// known (saved at once; a known word is dealt only rarely as an earlier word). The player's
// own word is highlighted on whichever page holds it; a found word is highlighted and scrolled
// to. The page size is the number of rows the layout holds; paging and search stay inside the
// list shown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "screens/study_words.h"
#include "ui/canvas_window.h"
#include "ui/qor_custom_button.h"

class UI_QorCustomAnimation;

// One row of the review.
class Canvas_ReviewPanelItem : public engine::Component {
 public:
  engine::Text* Text_Seq = nullptr;            // "{number}. {word}"
  engine::Text* Text_Word = nullptr;           // the English word (what the button speaks)
  engine::Text* Text_Mean = nullptr;           // the meaning, shrunk to fit the row
  engine::Text* Text_Counts = nullptr;         // dealt, cleared, missed (optional)
  QOR::QorCustomButton* QorButton_Sound = nullptr;
  QOR::QorCustomButton* QorButton_Known = nullptr;  // the known toggle: a pill, filled when on (optional)
  engine::Image* Image_Bg = nullptr;           // the row's card; brighter on a highlighted row
  std::function<void()> onKnown;               // the toggle was pressed (set by the review)

  void Awake() override;
  // Fills the row; `highlight` marks the player's word or the word looked up.
  void Set(const std::string& seqText, const std::string& word, const std::string& mean, bool highlight);
  // The word's counts line and whether it is marked as known.
  void SetHistory(const std::string& counts, bool known);
  bool IsHighlighted() const { return highlighted_; }
  bool IsKnownShown() const { return known_; }
  void OnSound();                              // speaks Text_Word in English
  static void Describe(engine::TypeInfo<Canvas_ReviewPanelItem>& t);

 private:
  bool highlighted_ = false;
  bool known_ = false;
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
  engine::Text* Text_Title = nullptr;          // the list's title (a GlobalText label)
  engine::Text* Text_Empty = nullptr;          // shown instead of rows when the list is empty
  QOR::QorCustomButton* QorButton_TabTotal = nullptr;     // all words
  QOR::QorCustomButton* QorButton_TabDay7 = nullptr;      // this week's words
  QOR::QorCustomButton* QorButton_TabTotalX = nullptr;    // the words missed
  QOR::QorCustomButton* QorButton_TabMyWords = nullptr;   // the learner's own words
  std::vector<Canvas_ReviewPanelItem*> canvas_ReviewPanelItems;  // the rows, in child order
  // The position in the list targeted last. In the list of all dictionary words that is the
  // dictionary position.
  int32_t pageStartItemIndex = 0;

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
  // Shows a list: Total, Day7 or TotalX of the dictionary, or (`myWords`) of the learner's own
  // words. The list is built here, once; all dictionary words open on the player's page, the
  // others on their first.
  void SetList(E_ReviewTitleState list, bool myWords);
  E_ReviewTitleState List() const { return list_; }
  bool IsMyWords() const { return myWords_; }
  // The list's rows as positions in the dictionary (or in the learner's words).
  const std::vector<int>& Rows() const { return rows_; }
  // Marks the word of row `row` of the page as known, or undoes the mark, and saves.
  void ToggleKnown(int row);
  int PageSize() const { return static_cast<int>(canvas_ReviewPanelItems.size()); }
  static void Describe(engine::TypeInfo<Canvas_Review>& t);

 private:
  QOR::Action CloseAction() { return QOR::Action::Bind(this, &Canvas_Review::OnClose); }
  engine::Routine ScrollToRow(int row);
  void ShowLobby();
  const std::vector<MyDicInfo>* DeckWords() const;  // the words the list is drawn from
  std::string RowKey(int listIndex) const;           // the history key of a list entry
  void PaintTabs();                                  // the chosen tab lit, the my-words tab only with words
  engine::RoutineHandle scroll_;
  E_ReviewTitleState list_ = E_ReviewTitleState::Total;
  bool myWords_ = false;
  std::vector<int> rows_;
  int shownStart_ = 0;  // the list position of the page's first row
};
