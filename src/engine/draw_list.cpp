/*
 * Turns draw commands into text for dumps and tests, and looks up icons and text commands. Dump
 * writes one line per command in list order, taking its words from the same icon table that
 * IconFromName searches in the other direction.
 */
#include "engine/draw_list.h"

#include <cstdio>
#include <sstream>

namespace engine {
namespace {
struct IconEntry {
  IconKind kind;
  const char* name;
};
// Both lookups scan this table, so a new IconKind needs a row here; without one, IconName answers
// "none" and its name cannot be read back.
constexpr IconEntry kIcons[] = {
    {IconKind::None, "none"},         {IconKind::Apple, "apple"},
    {IconKind::Star, "star"},         {IconKind::Gear, "gear"},
    {IconKind::LightBulb, "bulb"},    {IconKind::Speaker, "speaker"},
    {IconKind::SpeakerMuted, "speaker_muted"}, {IconKind::Magnifier, "magnifier"},
    {IconKind::ArrowLeft, "arrow_left"},       {IconKind::ArrowRight, "arrow_right"},
    {IconKind::ArrowUp, "arrow_up"},  {IconKind::ArrowDown, "arrow_down"},
    {IconKind::Home, "home"},         {IconKind::Share, "share"},
    {IconKind::Trophy, "trophy"},     {IconKind::Close, "close"},
    {IconKind::Check, "check"},       {IconKind::Heart, "heart"},
    {IconKind::Play, "play"},         {IconKind::Pause, "pause"},
    {IconKind::Book, "book"},         {IconKind::Cloud, "cloud"},
};
const char* KindName(DrawKind k) {
  switch (k) {
    case DrawKind::Rect: return "rect";
    case DrawKind::Circle: return "circle";
    case DrawKind::Icon: return "icon";
    case DrawKind::Text: return "text";
    case DrawKind::Line: return "line";
  }
  return "?";
}
}  // namespace

const char* IconName(IconKind icon) {
  for (const auto& e : kIcons)
    if (e.kind == icon) return e.name;
  return "none";
}

IconKind IconFromName(const std::string& name) {
  for (const auto& e : kIcons)
    if (name == e.name) return e.kind;
  // The name "none" gives the same result, so a caller cannot tell it from an unknown name.
  return IconKind::None;
}

// Spans are joined with no separator, so FindText also matches a piece that runs across a colour
// change.
std::string DrawCmd::PlainText() const {
  std::string s;
  for (const auto& span : spans) s += span.text;
  return s;
}

std::string DrawList::Dump() const {
  std::ostringstream out;
  char buf[160];
  for (const auto& c : cmds) {
    // Coordinates are rounded to whole pixels, which hides sub-pixel differences in a dump.
    // snprintf bounds the text to the buffer, so a very long source path cuts off what follows it.
    std::snprintf(buf, sizeof buf, "%s %s [%.0f,%.0f %.0fx%.0f] %s", KindName(c.kind),
                  c.source.empty() ? "-" : c.source.c_str(), c.rect.x, c.rect.y, c.rect.w, c.rect.h,
                  c.color.ToHexRgba().c_str());
    out << buf;
    switch (c.kind) {
      case DrawKind::Text: {
        out << " size=" << c.fontSize << " \"";
        // The bar marks span borders: spans "Sc" and "ore" print as "Sc|ore", while PlainText
        // gives "Score".
        for (size_t i = 0; i < c.spans.size(); ++i)
          out << (i ? "|" : "") << c.spans[i].text;
        out << "\"";
        break;
      }
      case DrawKind::Icon: out << " icon=" << IconName(c.icon); break;
      case DrawKind::Line: out << " points=" << c.points.size() << " width=" << c.width; break;
      // Rect and Circle land here; the radius, like the fill and clip below, is printed only when
      // it differs from its default.
      default:
        if (c.cornerRadius > 0) out << " radius=" << c.cornerRadius;
        break;
    }
    if (c.fillAmount < 1) out << " fill=" << c.fillAmount;
    if (c.hasClip) {
      std::snprintf(buf, sizeof buf, " clip=[%.0f,%.0f %.0fx%.0f]", c.clip.x, c.clip.y, c.clip.w, c.clip.h);
      out << buf;
    }
    out << "\n";
  }
  return out.str();
}

// The pointers refer to elements of cmds, so they are valid only until the list is cleared, grown
// or destroyed.
std::vector<const DrawCmd*> DrawList::FindText(const std::string& piece) const {
  std::vector<const DrawCmd*> found;
  for (const auto& c : cmds)
    if (c.kind == DrawKind::Text && c.PlainText().find(piece) != std::string::npos) found.push_back(&c);
  return found;
}

}  // namespace engine
