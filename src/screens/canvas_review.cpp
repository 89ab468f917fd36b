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

engine::Color Red() { return RM::inst() ? RM::inst()->C_NaverCharRed : QOR::Palette::C_NaverCharRed; }

}  // namespace

// ---- Canvas_ReviewPanelItem ---------------------------------------------------------------

void Canvas_ReviewPanelItem::Describe(engine::TypeInfo<Canvas_ReviewPanelItem>& t) {
  t.Ref("Text_Seq", &Canvas_ReviewPanelItem::Text_Seq)
      .Ref("Text_Word", &Canvas_ReviewPanelItem::Text_Word)
      .Ref("Text_Mean", &Canvas_ReviewPanelItem::Text_Mean)
      .Ref("QorButton_Sound", &Canvas_ReviewPanelItem::QorButton_Sound)
      .Ref("Image_Bg", &Canvas_ReviewPanelItem::Image_Bg);
}

void Canvas_ReviewPanelItem::Awake() {
  if (QorButton_Sound) QorButton_Sound->OnPointClick = [this] { OnSound(); };
  if (Text_Mean) meanMaxSize_ = Text_Mean->fontSize;
}

void Canvas_ReviewPanelItem::Set(const std::string& seqText, const std::string& word, const std::string& mean,
                                 bool highlight) {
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
      .Ref("Text_Page", &Canvas_Review::Text_Page);
}

void Canvas_Review::Awake() {
  CanvasWindow::Awake();
  if (!IsFirst) return;
  if (QorButton_Back) QorButton_Back->OnPointClick = [this] { OnClose(); };
  if (QorButton_TabPrevious10) QorButton_TabPrevious10->OnPointClick = [this] { OnStartIndexLeft(); };
  if (QorButton_TabNext10) QorButton_TabNext10->OnPointClick = [this] { OnStartIndexRight(); };
  if (QorButton_Find) QorButton_Find->OnPointClick = [this] { OnFind(); };
  if (InputField_Find) InputField_Find->onSubmit.AddListener([this](const std::string&) { OnFind(); });
  // The rows are the active ones under the content, in child order.
  canvas_ReviewPanelItems.clear();
  std::vector<Canvas_ReviewPanelItem*> all;
  if (Rt_Content) Rt_Content->gameObject()->GetComponentsInChildren(all, true);  // the window itself is waking up
  for (Canvas_ReviewPanelItem* row : all)
    if (row->gameObject()->activeSelf()) canvas_ReviewPanelItems.push_back(row);
  if (canvas_ReviewPanelItems.empty()) engine::Log::Errorf(gameObject()->Path(), ": the review has no rows");
}

void Canvas_Review::Show() {
  if (IsShow()) return;
  CanvasWindow::Show();
  if (Canvas_Lobby::inst()) Canvas_Lobby::inst()->Hide();
  if (uiAni) {
    m_Input_Set(false, 0);
    uiAni->Open(E_UICanvasOpenAnimationType::Basic, [this] { m_Input_Set(true, 0); });
  }
  QOR::QorEscControl::_Add(CloseAction());
  const QOR::PlayerInfo* player = Game().player;
  pageStartItemIndex = player ? player->_wordLevel - 1 : 0;
  _RefreshItem(pageStartItemIndex, true);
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

void Canvas_Review::_RefreshItem(int targetIndex, bool focusTarget) {
  const int n = PageSize();
  if (n == 0) return;
  const int start = PageStart(targetIndex, n);
  const int count = DicCount();
  const int own = Game().player ? Game().player->_wordLevel - 1 : -1;
  std::vector<std::string> words;
  for (int i = 0; i < n; ++i) {
    Canvas_ReviewPanelItem* row = canvas_ReviewPanelItems[static_cast<size_t>(i)];
    const int p = start + i;
    if (p >= count || p < 0) {
      row->gameObject()->SetActive(false);
      continue;
    }
    row->gameObject()->SetActive(true);
    const MyDicInfo* r = DicRecord(p);
    if (!r) continue;
    std::string seq = std::to_string(r->seqNum + 1) + ". " + r->id;
    const bool highlight = p == own || (focusTarget && p == targetIndex);
    if (highlight) seq = "<color=#" + HexRgb(Red()) + ">" + seq + "</color>";
    row->Set(seq, r->id, SpaceCommas(r->GetMean(Game().lang)), highlight);
    words.push_back(r->id);
  }
  if (Text_Page && count > 0)
    Text_Page->text = FormatText("{0} - {1} / {2}", {std::to_string(start + 1),
                                                     std::to_string(std::min(start + n, count)), std::to_string(count)});
  // The page's words are made ready to speak while the player reads them.
  engine::Speech::Prepare(words, "en");
  if (focusTarget) {
    scroll_.Stop();
    scroll_ = StartCoroutine(ScrollToRow(((targetIndex % n) + n) % n));
  }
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
  const float h = distance(content[0], content[1]);
  const float d = distance(content[1], item[1]);
  // The row's middle goes to the middle of the view (as near as the ends of the page allow),
  // so the whole row is seen rather than cut at the view's edge.
  const engine::RectTransform* view = ScrollRect_Panel->Viewport;
  const float v = view ? view->ScreenRect().h : 0;
  const float rowHeight = distance(item[0], item[1]);
  if (h > v) ScrollRect_Panel->SetNormalizedPosition({0, std::clamp(1 - (d + rowHeight / 2 - v / 2) / (h - v), 0.0f, 1.0f)});
}

void Canvas_Review::OnStartIndexLeft() {
  pageStartItemIndex = StepPage(pageStartItemIndex, -1, PageSize(), DicCount());
  _RefreshItem(pageStartItemIndex, false);
  if (ScrollRect_Panel) ScrollRect_Panel->SetVerticalNormalizedPosition(1);
}

void Canvas_Review::OnStartIndexRight() {
  pageStartItemIndex = StepPage(pageStartItemIndex, +1, PageSize(), DicCount());
  _RefreshItem(pageStartItemIndex, false);
  if (ScrollRect_Panel) ScrollRect_Panel->SetVerticalNormalizedPosition(1);
}

void Canvas_Review::OnFind() {
  const SheetMyDic* sheet = Game().dictionary;
  const std::optional<int> found = sheet && InputField_Find ? FindWordPosition(*sheet, InputField_Find->text()) : std::nullopt;
  if (!found) return CenterMessage(Text("Txid_NoFindText"), 2);
  pageStartItemIndex = *found;
  _RefreshItem(*found, true);
}

// Typing goes to the search box for as long as the window is open: a press on a button or on
// the page takes the selection for a moment, and the box takes it back with its text selected,
// so that the next word typed replaces the last.
void Canvas_Review::LateUpdate() {
  if (InputField_Find && IsShow() && m_CanInput() && !InputField_Find->isFocused() && InputField_Find->IsInteractable()) {
    InputField_Find->ActivateInputField();
    InputField_Find->SelectAll();
  }
}
