/*
 * Pages through a deck of words, the dictionary or the learner's own, and changes the known mark
 * in the player's history. SetList turns the chosen tab into rows_, a list of positions in the
 * deck, and paging, search and the known toggle all go through that list. _RefreshItem draws one
 * page of it into the rows that Awake collected and keeps the page's start in shownStart_, from
 * which ToggleKnown finds the word again. Awake has to run first, because the number of rows it
 * finds is the page size.
 */
#include "screens/canvas_review.h"

#include <algorithm>
#include <cmath>

#include "core/game_services.h"
#include "core/palette.h"
#include "core/rm.h"
#include "data/sheets.h"
#include "engine/speech.h"
#include "progress/player_info.h"
#include "screens/canvas_lobby.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"
#include "screens/study_words.h"
#include "ui/qor_esc_control.h"
#include "ui/ui_qor_custom_animation.h"

using namespace Screens;

namespace {

constexpr engine::Color kRowColor = engine::Color::Rgb255(0x1F, 0x27, 0x42);
constexpr engine::Color kRowOutline = engine::Color::Rgb255(0x36, 0x41, 0x6B);
constexpr engine::Color kHighlightColor = engine::Color::Rgb255(0x3A, 0x33, 0x4A);
constexpr engine::Color kHighlightOutline = engine::Color::Rgb255(0xF2, 0xC1, 0x4E);
constexpr float kMeanMinSize = 22;  // the smallest a long meaning shrinks to
// The known toggle: a green pill with dark text when on, an outlined one when off.
constexpr engine::Color kKnownOn = engine::Color::Rgb255(0x3D, 0xDC, 0x97);
constexpr engine::Color kKnownOnText = engine::Color::Rgb255(0x14, 0x1A, 0x2E);
constexpr engine::Color kKnownOff = engine::Color::Rgb255(0x1F, 0x27, 0x42);
constexpr engine::Color kKnownOffText = engine::Color::Rgb255(0xB8, 0xC0, 0xE0);
constexpr engine::Color kKnownOutline = engine::Color::Rgb255(0x5A, 0x66, 0x96);
// The tabs: the chosen one gold with dark text, the others like the rows.
constexpr engine::Color kTabOn = engine::Color::Rgb255(0xF2, 0xC1, 0x4E);
constexpr engine::Color kTabOnText = engine::Color::Rgb255(0x14, 0x1A, 0x2E);
constexpr engine::Color kTabOff = engine::Color::Rgb255(0x1F, 0x27, 0x42);
constexpr engine::Color kTabOffText = engine::Color::Rgb255(0xC9, 0xCF, 0xE8);
constexpr float kTabGap = 16;

engine::Color Red() { return RM::inst() ? RM::inst()->C_NaverCharRed : QOR::Palette::C_NaverCharRed; }

// The title and the empty-list text of each list.
const char* TitleId(E_ReviewTitleState list, bool myWords) {
  if (myWords) return "Txid_Mis_TitleMyWords";
  if (list == E_ReviewTitleState::Day7) return "Txid_Mis_TitleWeek";
  if (list == E_ReviewTitleState::TotalX) return "Txid_Mis_TitleMissed";
  return "Txid_Ui_ReviewTitle";
}
const char* EmptyId(E_ReviewTitleState list) {
  if (list == E_ReviewTitleState::Day7) return "Txid_Mis_EmptyWeek";
  if (list == E_ReviewTitleState::TotalX) return "Txid_Mis_EmptyMissed";
  return "Txid_Mis_Empty";
}

bool HasMyWords() { return Game().myWords && !Game().myWords->empty(); }

// A button's card and label: the "Bg" child's image and the first text under the button.
void PaintButton(QOR::QorCustomButton* button, const engine::Color& fill, const engine::Color& outline,
                 float outlineWidth, const engine::Color& text) {
  if (!button) return;
  engine::GameObject* bg = button->gameObject()->FindChild("Bg");
  if (auto* image = bg ? bg->GetComponent<engine::Image>() : nullptr) {
    image->color = fill;
    image->outlineColor = outline;
    image->outlineWidth = outlineWidth;
  }
  if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->color = text;
}

}  // namespace

// ---- Canvas_ReviewPanelItem ---------------------------------------------------------------

void Canvas_ReviewPanelItem::Describe(engine::TypeInfo<Canvas_ReviewPanelItem>& t) {
  t.Ref("Text_Seq", &Canvas_ReviewPanelItem::Text_Seq)
      .Ref("Text_Word", &Canvas_ReviewPanelItem::Text_Word)
      .Ref("Text_Mean", &Canvas_ReviewPanelItem::Text_Mean)
      .Ref("Text_Counts", &Canvas_ReviewPanelItem::Text_Counts)
      .Ref("QorButton_Sound", &Canvas_ReviewPanelItem::QorButton_Sound)
      .Ref("QorButton_Known", &Canvas_ReviewPanelItem::QorButton_Known)
      .Ref("Image_Bg", &Canvas_ReviewPanelItem::Image_Bg);
}

void Canvas_ReviewPanelItem::Awake() {
  if (QorButton_Sound) QorButton_Sound->OnPointClick = [this] { OnSound(); };
  if (QorButton_Known) QorButton_Known->OnPointClick = [this] {
    if (onKnown) onKnown();
  };
  // Kept before Set shrinks anything. Fitting starts from this size each time, so a row that held
  // a long meaning goes back to full size for a short one on the next page.
  if (Text_Mean) meanMaxSize_ = Text_Mean->fontSize;
}

void Canvas_ReviewPanelItem::SetHistory(const std::string& counts, bool known) {
  known_ = known;
  if (Text_Counts) Text_Counts->text = counts;
  PaintButton(QorButton_Known, known ? kKnownOn : kKnownOff, known ? kKnownOn : kKnownOutline, known ? 0 : 3,
              known ? kKnownOnText : kKnownOffText);
}

void Canvas_ReviewPanelItem::Set(const std::string& seqText, const std::string& word, const std::string& mean,
                                 bool highlight) {
  // Rows are reused from page to page, so both outcomes of highlight are written out; a row left
  // alone would keep the gold outline of the word it showed before.
  highlighted_ = highlight;
  if (Text_Seq) Text_Seq->text = seqText;
  if (Text_Word) Text_Word->text = word;
  if (Text_Mean) {
    Text_Mean->text = mean;
    // A long meaning gets smaller until it fits its part of the row.
    if (auto* rt = Text_Mean->GetComponent<engine::RectTransform>()) {
      const engine::Vec2 size = rt->RectSize();
      Text_Mean->fontSize = FitFontSize(mean, size.x, size.y, meanMaxSize_, kMeanMinSize);
    }
  }
  if (Image_Bg) {
    Image_Bg->color = highlight ? kHighlightColor : kRowColor;
    Image_Bg->outlineColor = highlight ? kHighlightOutline : kRowOutline;
    Image_Bg->outlineWidth = highlight ? 5 : 2;
  }
}

void Canvas_ReviewPanelItem::OnSound() {
  if (!Text_Word || Text_Word->text.empty()) return;
  if (Game().speak) Game().speak(Text_Word->text);
  else engine::Speech::Speak(Text_Word->text, "en");
}

// ---- Canvas_Review ------------------------------------------------------------------------

void Canvas_Review::Describe(engine::TypeInfo<Canvas_Review>& t) {
  t.Ref("uiAni", &Canvas_Review::uiAni)
      .Ref("QorButton_Back", &Canvas_Review::QorButton_Back)
      .Ref("InputField_Find", &Canvas_Review::InputField_Find)
      .Ref("QorButton_Find", &Canvas_Review::QorButton_Find)
      .Ref("QorButton_TabPrevious10", &Canvas_Review::QorButton_TabPrevious10)
      .Ref("QorButton_TabNext10", &Canvas_Review::QorButton_TabNext10)
      .Ref("ScrollRect_Panel", &Canvas_Review::ScrollRect_Panel)
      .Ref("Rt_Content", &Canvas_Review::Rt_Content)
      .Ref("Text_Page", &Canvas_Review::Text_Page)
      .Ref("Text_Title", &Canvas_Review::Text_Title)
      .Ref("Text_Empty", &Canvas_Review::Text_Empty)
      .Ref("QorButton_TabTotal", &Canvas_Review::QorButton_TabTotal)
      .Ref("QorButton_TabDay7", &Canvas_Review::QorButton_TabDay7)
      .Ref("QorButton_TabTotalX", &Canvas_Review::QorButton_TabTotalX)
      .Ref("QorButton_TabMyWords", &Canvas_Review::QorButton_TabMyWords);
}

void Canvas_Review::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (QorButton_Back) QorButton_Back->OnPointClick = [this] { OnClose(); };
  if (QorButton_TabPrevious10) QorButton_TabPrevious10->OnPointClick = [this] { OnStartIndexLeft(); };
  if (QorButton_TabNext10) QorButton_TabNext10->OnPointClick = [this] { OnStartIndexRight(); };
  if (QorButton_Find) QorButton_Find->OnPointClick = [this] { OnFind(); };
  if (InputField_Find) InputField_Find->onSubmit.AddListener([this](const std::string&) { OnFind(); });
  const std::pair<QOR::QorCustomButton*, E_ReviewTitleState> tabs[] = {
      {QorButton_TabTotal, E_ReviewTitleState::Total}, {QorButton_TabDay7, E_ReviewTitleState::Day7},
      {QorButton_TabTotalX, E_ReviewTitleState::TotalX}};
  for (const auto& [tab, list] : tabs)
    if (tab) tab->OnPointClick = [this, list = list] {
      PlayClick();
      SetList(list, false);
    };
  if (QorButton_TabMyWords) QorButton_TabMyWords->OnPointClick = [this] {
    PlayClick();
    SetList(E_ReviewTitleState::Total, true);
  };
  // The rows are the active ones under the content, in child order.
  canvas_ReviewPanelItems.clear();
  std::vector<Canvas_ReviewPanelItem*> all;
  if (Rt_Content) Rt_Content->gameObject()->GetComponentsInChildren(all, true);  // the window itself is waking up
  // Rows switched off in the layout are left out for good. This has to happen before the first
  // _RefreshItem, which switches off rows itself: counted later, a short page would shrink the
  // page size.
  for (Canvas_ReviewPanelItem* row : all)
    if (row->gameObject()->activeSelf()) canvas_ReviewPanelItems.push_back(row);
  if (canvas_ReviewPanelItems.empty()) engine::Log::Errorf(gameObject()->Path(), ": the review has no rows");
  // The handler keeps the row's place on the page, not a word, since the word in the row changes
  // with the page; ToggleKnown adds shownStart_ to it.
  for (size_t i = 0; i < canvas_ReviewPanelItems.size(); ++i)
    canvas_ReviewPanelItems[i]->onKnown = [this, i] { ToggleKnown(static_cast<int>(i)); };
}

void Canvas_Review::Show() {
  // A second call while open would add the back action again and throw the player back to the list
  // of all words.
  if (IsShow()) return;
  CanvasWindow::Show();
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Hide();
  if (uiAni) {
    m_Input_Set(false, 0);
    uiAni->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
  QOR::QorEscControl::_Add(CloseAction());
  SetList(E_ReviewTitleState::Total, false);  // all words, on the player's page
  if (InputField_Find) {
    InputField_Find->SetTextWithoutNotify("");
    InputField_Find->ActivateInputField();  // typing goes to the search box while the review is open
  }
}

void Canvas_Review::Hide() {
  const bool wasShown = IsShow();
  if (InputField_Find) InputField_Find->DeactivateInputField();
  CanvasWindow::Hide();
  // Only a review that was open gives the lobby back (hide-all must not bring it up).
  if (wasShown && Game().state && *Game().state == QOR::Lobby) ShowLobby();
}

void Canvas_Review::ShowLobby() {
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Show();
}

void Canvas_Review::OnClose() {
  if (!IsShow()) return;
  if (InputField_Find) InputField_Find->DeactivateInputField();
  // With an animation, Hide waits for its end while ShowLobby below runs at once, so the lobby is
  // up while this window is still closing. Input stays off until the animation ends.
  if (uiAni) {
    m_Input_Set(false, 0);
    uiAni->Close(E_UICanvasOpenAnimationType::Basic, [this] {
      m_Input_Set(true, 0);
      Hide();
    });
  } else {
    Hide();
  }
  ShowLobby();
  QOR::QorEscControl::_Remove(CloseAction());
}

// The pointer leads to the live words and is null when the deck is not loaded. Entries of rows_
// are positions in this vector, so myWords_ and rows_ must change together, as they do in SetList.
const std::vector<MyDicInfo>* Canvas_Review::DeckWords() const {
  if (myWords_) return Game().myWords;
  return Game().dictionary ? &Game().dictionary->arr : nullptr;
}

std::string Canvas_Review::RowKey(int listIndex) const {
  const std::vector<MyDicInfo>* words = DeckWords();
  // Two steps lead to the key: list index to deck position, then deck position to word. With rows_
  // = {4, 9, 12}, index 1 gives position 9, the tenth word of the deck. An index out of range
  // gives an empty key, which ToggleKnown takes as nothing to do.
  if (!words || listIndex < 0 || listIndex >= static_cast<int>(rows_.size())) return {};
  const int p = rows_[static_cast<size_t>(listIndex)];
  return p >= 0 && p < static_cast<int>(words->size()) ? QOR::HistoryKey((*words)[static_cast<size_t>(p)], myWords_)
                                                       : std::string();
}

void Canvas_Review::SetList(E_ReviewTitleState list, bool myWords) {
  if (myWords && !HasMyWords()) myWords = false;  // the learner's words are gone: all words instead
  if (myWords) list = E_ReviewTitleState::Total;
  list_ = list;
  myWords_ = myWords;
  const std::vector<MyDicInfo>* words = DeckWords();
  const QOR::PlayerInfo* player = Game().player;
  static const QOR::WordHistory kNoHistory;
  // The rows stay as built here until the next SetList, so a word marked as known keeps its place
  // while the player goes on reading.
  rows_ = words ? ReviewRows(*words, myWords_, player ? player->m_WordHistory : kNoHistory, list_, QOR::TodayNumber())
                : std::vector<int>{};
  if (Text_Title) Text_Title->text = Text(TitleId(list_, myWords_));
  PaintTabs();
  const bool allWords = !myWords_ && list_ == E_ReviewTitleState::Total;
  // _wordLevel counts from 1 and positions from 0: level 57 opens at index 56, and level 0 is held
  // at 0.
  pageStartItemIndex = allWords && player ? std::max(0, player->_wordLevel - 1) : 0;
  _RefreshItem(pageStartItemIndex, allWords);
  if (!allWords) {
    scroll_.Stop();  // a scroll to the player's row still waiting would move this list
    if (ScrollRect_Panel) ScrollRect_Panel->SetVerticalNormalizedPosition(1);
  }
}

void Canvas_Review::PaintTabs() {
  const std::pair<QOR::QorCustomButton*, bool> tabs[] = {
      {QorButton_TabTotal, !myWords_ && list_ == E_ReviewTitleState::Total},
      {QorButton_TabDay7, !myWords_ && list_ == E_ReviewTitleState::Day7},
      {QorButton_TabTotalX, !myWords_ && list_ == E_ReviewTitleState::TotalX},
      {QorButton_TabMyWords, myWords_}};
  // Must come before the loop, which uses activeSelf to decide which tabs get a share of the bar.
  SetActive(QorButton_TabMyWords, HasMyWords());
  // The shown tabs share the bar's width evenly.
  std::vector<QOR::QorCustomButton*> shown;
  for (const auto& [tab, on] : tabs) {
    if (!tab || !tab->gameObject()->activeSelf()) continue;
    shown.push_back(tab);
    PaintButton(tab, on ? kTabOn : kTabOff, on ? kTabOn : kRowOutline, on ? 0 : 2, on ? kTabOnText : kTabOffText);
  }
  if (shown.empty()) return;
  auto* bar = shown.front()->gameObject()->parent() ? shown.front()->gameObject()->parent()->GetComponent<engine::RectTransform>() : nullptr;
  if (!bar) return;
  const float count = static_cast<float>(shown.size());
  // The gaps are taken off before dividing. A bar 1000 wide with 4 tabs has 3 gaps of 16, so each
  // tab is (1000 - 48) / 4 = 238 wide; the third starts at 2 * 254 = 508 and the last ends at
  // 1000.
  const float width = (bar->RectSize().x - kTabGap * (count - 1)) / count;
  for (size_t i = 0; i < shown.size(); ++i) {
    auto* rt = shown[i]->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    // Anchored to the bar's left edge over its full height, so sizeDelta.x is the width itself, a
    // sizeDelta.y of 0 means as tall as the bar, and the x position is the tab's left side.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 1};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {static_cast<float>(i) * (width + kTabGap), 0};
    rt->sizeDelta = {width, 0};
  }
}

void Canvas_Review::_RefreshItem(int targetIndex, bool focusTarget) {
  const int n = PageSize();
  // Without rows there is no page, and n divides the target index further down.
  if (n == 0) return;
  const int start = PageStart(targetIndex, n);
  shownStart_ = start;
  const int count = static_cast<int>(rows_.size());
  const std::vector<MyDicInfo>* deck = DeckWords();
  // The player's word as a deck position. It is -1, which no shown row can equal, for the
  // learner's own words or without a player.
  const int own = !myWords_ && Game().player ? Game().player->_wordLevel - 1 : -1;
  const QOR::WordHistory* history = Game().player ? &Game().player->m_WordHistory : nullptr;
  const std::string countsFormat = Text("Txid_Mis_Counts");
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) {
    Canvas_ReviewPanelItem* row = canvas_ReviewPanelItems[static_cast<size_t>(i)];
    const int p = start + i;
    // Places past the end of the list become -1 and their rows are hidden: with 23 entries, 10
    // rows and a start of 20, three rows are filled and seven switched off.
    const int position = p >= 0 && p < count ? rows_[static_cast<size_t>(p)] : -1;
    if (!deck || position < 0 || position >= static_cast<int>(deck->size())) {
      row->gameObject()->SetActive(false);
      continue;
    }
    row->gameObject()->SetActive(true);
    const MyDicInfo& r = (*deck)[static_cast<size_t>(position)];
    // The number is the word's place in the deck, not in the list, so the first row of the missed
    // words may well read 57.
    std::string seq = std::to_string(position + 1) + ". " + r.id;
    // The player's word is compared by deck position, the target by list position; the two can
    // differ in a list that leaves words out.
    const bool highlight = position == own || (focusTarget && p == targetIndex);
    if (highlight) seq = "<color=#" + HexRgb(Red()) + ">" + seq + "</color>";
    row->Set(seq, r.id, SpaceCommas(r.GetMean(Game().lang)), highlight);
    const std::string key = QOR::HistoryKey(r, myWords_);
    const QOR::WordRecord* record = history ? history->Find(key) : nullptr;
    row->SetHistory(ReviewCountsText(record, countsFormat), record && record->known);
    words.push_back(r.id);
  }
  // The content ends below the last row shown, so a short page does not scroll into emptiness.
  if (Rt_Content) {
    // Rows hang below the top with a negative y, so -y plus the height is a row's lower edge: y =
    // -420 and height 100 give 520, and a content height of 534. With no row shown, bottom stays 0
    // and the old height is kept.
    float bottom = 0;
    for (const Canvas_ReviewPanelItem* row : canvas_ReviewPanelItems)
      if (auto* rt = row->GetComponent<engine::RectTransform>(); rt && row->gameObject()->activeSelf())
        bottom = std::max(bottom, -rt->anchoredPosition.y + rt->RectSize().y);
    if (bottom > 0) Rt_Content->sizeDelta.y = bottom + 14;
  }
  if (Text_Page)
    Text_Page->text = count > 0 ? FormatText("{0} - {1} / {2}", {std::to_string(start + 1),
                                                                  std::to_string(std::min(start + n, count)), std::to_string(count)})
                                : std::string();
  if (Text_Empty) {
    Text_Empty->text = count > 0 ? std::string() : Text(EmptyId(list_));
    Text_Empty->gameObject()->SetActive(count == 0);
  }
  // The page's words are made ready to speak while the player reads them.
  engine::Speech::Prepare(words, "en");
  if (focusTarget) {
    scroll_.Stop();
    // The target's row on its page. The double modulo keeps the result from 0 to n - 1 even for a
    // negative index: with 10 rows, 56 gives 6 and -3 gives 7.
    scroll_ = StartCoroutine(ScrollToRow(((targetIndex % n) + n) % n));
  }
}

void Canvas_Review::ToggleKnown(int row) {
  QOR::PlayerInfo* player = Game().player;
  const std::string key = RowKey(shownStart_ + row);
  if (!player || key.empty() || row < 0 || row >= PageSize()) return;
  const bool known = !player->m_WordHistory.IsKnown(key);
  player->m_WordHistory.SetKnown(key, known);
  PlayClick();
  SaveRecord();
  // Looked up after SetKnown, so the counts come from the record as it now stands. Only this row
  // is redrawn.
  const QOR::WordRecord* record = player->m_WordHistory.Find(key);
  canvas_ReviewPanelItems[static_cast<size_t>(row)]->SetHistory(
      ReviewCountsText(record, Text("Txid_Mis_Counts")), known);
}

engine::Routine Canvas_Review::ScrollToRow(int row) {
  co_await engine::WaitForNextFrame();
  co_await engine::WaitForNextFrame();
  if (!ScrollRect_Panel || !Rt_Content || row >= PageSize()) co_return;
  auto* rowRt = canvas_ReviewPanelItems[static_cast<size_t>(row)]->GetComponent<engine::RectTransform>();
  if (!rowRt) co_return;
  engine::Vec2 content[4], item[4];
  Rt_Content->GetWorldCorners(content);
  rowRt->GetWorldCorners(item);
  const auto distance = [](engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // Corner 0 is used as the lower left and corner 1 as the upper left, so h is the content's
  // height and d is how far the row's top lies below the content's top.
  const float h = distance(content[0], content[1]);
  const float d = distance(content[1], item[1]);
  // The row's middle goes to the middle of the view (as near as the ends of the page allow),
  // so the whole row is seen rather than cut at the view's edge.
  const engine::RectTransform* view = ScrollRect_Panel->Viewport;
  const float v = view ? view->ScreenRect().h : 0;
  const float rowHeight = distance(item[0], item[1]);
  // 1 is the top of the content and 0 its end. With h 1000, v 400, a row height of 100 and d 600,
  // the offset is 600 + 50 - 200 = 450 out of 600, which gives 0.25; the first row (d 0) would
  // give 1.25 and is held at 1. Content no taller than the view is not moved, which also keeps the
  // divisor above zero.
  if (h > v) ScrollRect_Panel->SetNormalizedPosition({0, std::clamp(1 - (d + rowHeight / 2 - v / 2) / (h - v), 0.0f, 1.0f)});
}

void Canvas_Review::OnStartIndexLeft() {
  pageStartItemIndex = StepPage(pageStartItemIndex, -1, PageSize(), static_cast<int>(rows_.size()));
  _RefreshItem(pageStartItemIndex, false);
  if (ScrollRect_Panel) ScrollRect_Panel->SetVerticalNormalizedPosition(1);
}

void Canvas_Review::OnStartIndexRight() {
  pageStartItemIndex = StepPage(pageStartItemIndex, +1, PageSize(), static_cast<int>(rows_.size()));
  _RefreshItem(pageStartItemIndex, false);
  if (ScrollRect_Panel) ScrollRect_Panel->SetVerticalNormalizedPosition(1);
}

// The typed word is looked for in the list's deck. Found in the list shown: its page. Found in
// the deck but not in this list: the deck's list of all its words, on the word's page.
void Canvas_Review::OnFind() {
  const std::vector<MyDicInfo>* deck = DeckWords();
  const std::string typed = InputField_Find ? InputField_Find->text() : std::string();
  std::optional<int> found;
  if (deck && !myWords_ && Game().dictionary) found = FindWordPosition(*Game().dictionary, typed);
  else if (deck) found = FindInWords(*deck, typed);
  if (!found) return CenterMessage(Text("Txid_NoFindText"), 2);
  // The binary search needs rows_ in ascending order. With {4, 9, 12}, 9 is found at index 1,
  // while 10 stops at 12, and the mismatch tells that the word is not in this list.
  auto it = std::lower_bound(rows_.begin(), rows_.end(), *found);
  if (it == rows_.end() || *it != *found) {
    SetList(E_ReviewTitleState::Total, myWords_);
    // SetList has replaced rows_, so the old iterator is no longer valid and the search is
    // repeated.
    it = std::lower_bound(rows_.begin(), rows_.end(), *found);
    if (it == rows_.end() || *it != *found) return CenterMessage(Text("Txid_NoFindText"), 2);
  }
  pageStartItemIndex = static_cast<int32_t>(it - rows_.begin());
  // With the focus set, this also stops the scroll to the player's row that SetList may just have
  // started.
  _RefreshItem(pageStartItemIndex, true);
}

// Typing goes to the search box for as long as the window is open: a press on a button or on
// the page takes the selection for a moment, and the box takes it back with its text selected,
// so that the next word typed replaces the last.
void Canvas_Review::LateUpdate() {
  // The isFocused test matters: selecting all on each frame would make every typed letter replace
  // the one before. m_CanInput leaves the box alone while an opening or closing animation holds
  // the input.
  if (InputField_Find && IsShow() && m_CanInput() && !InputField_Find->isFocused() && InputField_Find->IsInteractable()) {
    InputField_Find->ActivateInputField();
    InputField_Find->SelectAll();
  }
}
