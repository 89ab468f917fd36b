// LogViewer: the in-game log overlay of test mode. It lists the most recent log lines (the
// engine keeps them: errors always, the others while the log is on), one label a line in the
// colour of its level, newest at the bottom, in a scroll view that follows the newest line
// unless it was scrolled up; Button_Clear empties the list. It sits on a canvas of its own
// above every window, so every backend draws it with the rest of the frame. The game manager
// switches it on in test mode only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

class LogViewer : public engine::Component {
 public:
  static constexpr size_t kShownLines = 80;

  engine::ScrollRect* ScrollRect_Log = nullptr;
  engine::RectTransform* Content = nullptr;    // the lines, top to bottom
  engine::Button* Button_Clear = nullptr;
  float lineHeight = 36;
  float fontSize = 28;

  void Awake() override;
  void OnEnable() override { shownVersion_ = UINT64_MAX; }  // catch up with what came meanwhile
  void LateUpdate() override;
  // The lines shown now, oldest first (tests).
  const std::vector<engine::Text*>& Lines() const { return lines_; }
  static engine::Color LevelColor(engine::LogLevel level);
  static void Describe(engine::TypeInfo<LogViewer>& t);

 private:
  void Refresh();
  std::vector<engine::Text*> lines_;
  uint64_t shownVersion_ = UINT64_MAX;
};
