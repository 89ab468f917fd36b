// The result screens' list of the round's mistakes: a card with a scrolling text (the pairs
// mixed up, the words left at a time-out) set among the panel's widgets. The card is there
// only when there is something to list: then the widgets below it move down and the panel
// grows downward by the card's height, and they all go back when there is nothing to list.
// The card is as tall as its lines up to `maxLines`; longer lists scroll inside it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace Screens {

class MistakesBlock {
 public:
  // `view` is the card (a scroll view, top pivot, in the panel); `text` lies in its content.
  // Remembers the panel's rest layout: call once, when the window is made.
  void Bind(engine::ScrollRect* view, engine::Text* text, int maxLines);
  // Fills the card with `richText` and lays the panel out; "" takes the card away.
  void Show(const std::string& richText);
  bool IsShown() const { return shown_; }

 private:
  engine::ScrollRect* view_ = nullptr;
  engine::Text* text_ = nullptr;
  engine::RectTransform* panel_ = nullptr;
  float panelHeight_ = 0;
  int maxLines_ = 3;
  std::vector<std::pair<engine::RectTransform*, float>> below_;  // widgets under the card, rest y
  bool shown_ = false;
};

// The round's mistakes as the result screens list them (the round record's learning): the
// confusions, and with `withLeft` the words left on the board with their meanings.
std::string RoundMistakes(bool withLeft);

}  // namespace Screens
