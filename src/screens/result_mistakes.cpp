/*
 * Lays out the mistakes card of a result window and produces the text for it. Bind records the
 * panel's height and the rest positions of the widgets lower than the card; Show then works out
 * one shift from the text and sets everything to its rest value plus or minus that shift. Because
 * Show starts from the recorded values and not the current ones, repeated calls do not add up.
 * RoundMistakes builds the text from the current round, and an empty result makes Show put the
 * panel back.
 */
#include "screens/result_mistakes.h"

#include <algorithm>

#include "core/game_services.h"
#include "core/palette.h"
#include "core/rm.h"
#include "engine/log.h"
#include "progress/stage_result.h"
#include "screens/screen_common.h"
#include "screens/study_words.h"

namespace Screens {
namespace {

constexpr float kLineHeight = 1.3f;   // line pitch in font sizes
constexpr float kPadding = 36;        // the card's room above and below its lines
constexpr float kGap = 30;            // between the card and the widgets moved below it
constexpr engine::Color kTitleColor = engine::Color::Rgb255(0xF2, 0xC1, 0x4E);

}  // namespace

// Must run while the panel is at rest: positions read with the card showing would already hold a
// shift and become the new rest layout.
void MistakesBlock::Bind(engine::ScrollRect* view, engine::Text* text, int maxLines) {
  view_ = view;
  text_ = text;
  maxLines_ = std::max(1, maxLines);
  below_.clear();
  auto* card = view_ ? view_->GetComponent<engine::RectTransform>() : nullptr;
  engine::GameObject* panelObj = card ? card->gameObject()->parent() : nullptr;
  panel_ = panelObj ? panelObj->GetComponent<engine::RectTransform>() : nullptr;
  if (!card || !text_ || !panel_) {
    // A window that has neither widget simply has no card and gets no warning. The null `view_`
    // set next is what turns later Show calls into no-ops.
    if (view_ || text_) engine::Log::Warningf("the result screen's mistakes card is incomplete; its list is not shown");
    view_ = nullptr;
    return;
  }
  panelHeight_ = panel_->sizeDelta.y;
  const float top = card->anchoredPosition.y;
  for (int i = 0; i < panelObj->ChildCount(); ++i) {
    engine::GameObject* child = panelObj->Child(i);
    auto* rt = child->GetComponent<engine::RectTransform>();
    if (!rt || rt == card || child->name == "Badge") continue;
    // A smaller y is lower on the panel; a widget level with the card stays put. Raw anchored
    // positions are compared, so the widgets need the same vertical anchor as the card.
    if (rt->anchoredPosition.y < top) below_.emplace_back(rt, rt->anchoredPosition.y);
  }
  Show("");
}

void MistakesBlock::Show(const std::string& richText) {
  if (!view_) return;
  shown_ = !richText.empty();
  view_->gameObject()->SetActive(shown_);
  float shift = 0;
  if (shown_) {
    text_->text = richText;
    auto* card = view_->GetComponent<engine::RectTransform>();
    auto* textRt = text_->GetComponent<engine::RectTransform>();
    // The measured width can be 0, in which case the card's own set width is used for the line
    // estimate.
    const float width = textRt ? textRt->RectSize().x : card->RectSize().x;
    const int lines = EstimatedLines(richText, width > 0 ? width : card->sizeDelta.x, text_->fontSize);
    const float line = text_->fontSize * kLineHeight;
    // With font size 40 a line takes 52. Five lines under a limit of three give a card of 3 * 52 +
    // 36 = 192, a content of 6 * 52 + 36 = 348 to scroll in, and a shift of 192 + 30 = 222.
    const float cardHeight = static_cast<float>(std::min(lines, maxLines_)) * line + kPadding;
    card->sizeDelta.y = cardHeight;
    // The content holds every line and one to spare (the estimate may be a line short), so
    // the whole text scrolls into view.
    if (view_->Content) view_->Content->sizeDelta.y = std::max(static_cast<float>(lines + 1) * line + kPadding, cardHeight);
    // Back to the top with leftover scrolling stopped, so a new list does not open in the middle
    // or drift. It follows the resizing because the normalized position depends on the content's
    // height.
    view_->SetVerticalNormalizedPosition(1);
    view_->StopMovement();
    shift = cardHeight + kGap;
  }
  for (auto& [rt, y] : below_) rt->anchoredPosition.y = y - shift;
  panel_->sizeDelta.y = panelHeight_ + shift;  // the panel's pivot is its top: it grows downward
}

std::string RoundMistakes(bool withLeft) {
  const GameServices& game = Game();
  if (!game.round) return {};
  const QOR::RoundLearning& learning = game.round->_learning;
  const std::vector<std::string> left = withLeft ? learning.LeftOnBoard() : std::vector<std::string>{};
  const engine::Color red = RM::inst() ? RM::inst()->C_NaverCharRed : QOR::Palette::C_NaverCharRed;
  // A null list, unlike an empty one, means that the words left were not asked for. The pointer is
  // to a local, so it is good for this call only.
  return RoundMistakesText(learning.Confusions(), withLeft ? &left : nullptr, game.dictionary, game.myWords, game.lang,
                           Text("Txid_Mis_Confused"), Text("Txid_Mis_LeftWords"), kTitleColor, red);
}

}  // namespace Screens
