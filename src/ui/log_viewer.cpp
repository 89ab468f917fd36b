/*
 * Mirrors the engine's recent log entries into a column of text labels. Every late update compares
 * the log's version with the one last shown and rebuilds only when they differ, so a quiet log
 * costs one comparison a frame. A rebuild reuses the labels it has, adds or destroys some to match
 * the count, then rewrites them all, so label i holds entry i.
 */
#include "ui/log_viewer.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

void LogViewer::Describe(engine::TypeInfo<LogViewer>& t) {
  t.Ref("ScrollRect_Log", &LogViewer::ScrollRect_Log)
      .Ref("Content", &LogViewer::Content)
      .Ref("Button_Clear", &LogViewer::Button_Clear)
      .Field("lineHeight", &LogViewer::lineHeight)
      .Field("fontSize", &LogViewer::fontSize);
}

engine::Color LogViewer::LevelColor(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return engine::Color::Rgb255(0xFF, 0x6B, 0x6B);
    case engine::LogLevel::Warning: return engine::Color::Rgb255(0xFF, 0xD5, 0x4A);
    case engine::LogLevel::Info: break;
  }
  return engine::Color::Rgb255(0xE8, 0xE8, 0xE8);
}

void LogViewer::Awake() {
  if (Button_Clear) Button_Clear->onClick.AddListener([this] {
    engine::Log::ClearRecent();
    Refresh();
  });
}

void LogViewer::LateUpdate() {
  if (engine::Log::RecentVersion() != shownVersion_) Refresh();
}

void LogViewer::Refresh() {
  if (!Content) return;
  // Taken before the entries are read: one logged in between leaves the versions different and
  // brings another refresh.
  shownVersion_ = engine::Log::RecentVersion();
  std::vector<engine::LogEntry> recent = engine::Log::Recent();
  // With 100 entries the first 20 go. The size check keeps end() - kShownLines from pointing
  // before begin().
  if (recent.size() > kShownLines) recent.erase(recent.begin(), recent.end() - kShownLines);
  // Following the newest line unless the reader scrolled up to older ones.
  // (While all the lines fit the view there is nothing to scroll, and it follows too.)
  const float view = ScrollRect_Log ? ScrollRect_Log->GetComponent<engine::RectTransform>()->RectSize().y : 0;
  // Decided before the height changes below, since afterwards the old scroll position no longer
  // tells whether the reader was at the bottom.
  const bool follow = !ScrollRect_Log || Content->RectSize().y <= view ||
                      ScrollRect_Log->verticalNormalizedPosition() <= 0.01f;

  while (lines_.size() < recent.size()) {
    engine::GameObject* line = engine::GameObject::Create("Line", Content->gameObject());
    auto* rect = line->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0, 1};
    // The anchors span Content's width, so -12 with the x of 6 set below leaves a margin of 6 on
    // both sides.
    rect->sizeDelta = {-12, lineHeight};
    auto* text = line->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignH = engine::TextAlignH::Left;
    text->wrap = false;
    text->richText = false;  // a line is shown as it was written, tags and all
    lines_.push_back(text);
  }
  while (lines_.size() > recent.size()) {
    engine::GameObject::Destroy(lines_.back()->gameObject());
    lines_.pop_back();
  }
  for (size_t i = 0; i < recent.size(); ++i) {
    engine::Text* text = lines_[i];
    std::string shown = recent[i].text;
    // A line break inside an entry would spill over the label beneath, as every entry gets exactly
    // one lineHeight.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    std::replace(shown.begin(), shown.end(), '\r', ' ');
    text->text = std::move(shown);
    text->color = LevelColor(recent[i].level);
    auto* rect = text->GetComponent<engine::RectTransform>();
    // y runs downwards from the top anchor: at lineHeight 36, entry 3 sits at -108.
    rect->anchoredPosition = {6, -lineHeight * static_cast<float>(i)};
  }
  Content->sizeDelta.y = lineHeight * static_cast<float>(recent.size());
  // Must follow the new height, or the bottom scrolled to would be that of the old list.
  if (follow && ScrollRect_Log) ScrollRect_Log->SetVerticalNormalizedPosition(0);
}
