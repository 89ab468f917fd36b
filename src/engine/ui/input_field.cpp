/*
 * Keeps an edited string, applies each frame's typed characters and IME composition to it, and
 * shows the result. Update collects the frame's edits and hands them to SetText, so typing obeys
 * the same limit and raises the same change event as a call from code; LateUpdate only displays.
 * Activation and deactivation go through the event system's selection when they can, while
 * OnSelect and OnDeselect set and clear the focus flag that Update depends on.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

size_t Utf8Length(const std::string& s) {
  // UTF-8 continuation bytes look like 10xxxxxx, so counting the others counts code points: "a한"
  // has four bytes and gives 2.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8Prefix(const std::string& s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cuts only in front of a lead byte, so no code point is split: "a한b" with count 2 stops at
      // byte 4 and keeps "a한".
      if (seen == count) return s.substr(0, i);
      ++seen;
    }
  }
  return s;
}

void Utf8PopBack(std::string& s) {
  // Removes continuation bytes until the lead byte has gone too, three passes for a Korean
  // syllable. An empty string is left alone.
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

std::string InputField::Limited(const std::string& t) const {
  return characterLimit > 0 ? Utf8Prefix(t, static_cast<size_t>(characterLimit)) : t;
}

void InputField::SetText(const std::string& t) {
  const std::string next = Limited(t);
  // Compared after the cut, so with a limit of 3, setting "abcd" over "abc" raises no event.
  if (next == text_) return;
  text_ = next;
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) { text_ = Limited(t); }

void InputField::ActivateInputField() {
  // The else branch also serves when there is no event system at all.
  if (EventSystem::current && EventSystem::current->currentSelectedGameObject() != gameObject())
    EventSystem::current->SetSelectedGameObject(gameObject());
  else if (!focused_) OnSelect();  // selected while it could not take the focus
}

void InputField::SelectAll() { allSelected_ = !text_.empty(); }

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  allSelected_ = false;
}

void InputField::DeactivateInputField() {
  if (EventSystem::current && EventSystem::current->currentSelectedGameObject() == gameObject())
    EventSystem::current->SetSelectedGameObject(nullptr);
  else OnDeselect();
}

void InputField::OnSelect() {
  if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
  // Lets the several paths that end an edit overlap: onEndEdit fires only if the field had the
  // focus, and the flags are cleared before listeners run.
  if (!focused_) return;
  focused_ = false;
  allSelected_ = false;
  composition_.clear();
  onEndEdit.Invoke(text_);
}

void InputField::Awake() {
  Selectable::Awake();
  if (TextComponent) TextComponent->richText = false;  // typed text is shown as typed
  if (!TextComponent) Log::Warningf(gameObject()->Path(), ": InputField has no Text child");
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const Input& in = World::Current().input();
  // Edits gather in a copy, so a frame raises at most one change event: "ab" and a backspace typed
  // into an empty field report just "a".
  std::string next = text_;
  bool end = false;
  for (char c : in.TypedText()) {
    if (end) break;  // what follows a line end is not part of this edit
    // The cast matters where char is signed: bytes of multi-byte characters would be negative and
    // fail the comparison. Control characters other than backspace and line ends are dropped.
    const bool edits = c == '\b' || static_cast<unsigned char>(c) >= 0x20 || (c & 0x80);
    if (allSelected_ && edits) next.clear();  // the selected text is replaced
    // Dropped at the first edit, or each later byte would clear the text again.
    if (edits) allSelected_ = false;
    if (c == '\b') Utf8PopBack(next);
    else if (c == '\n' || c == '\r') end = true;
    else if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) next += c;
  }
  composition_ = in.Composition();
  if (allSelected_ && !composition_.empty()) {  // composing a syllable replaces the selection too
    next.clear();
    allSelected_ = false;
  }
  SetText(next);
  // The text is stored before onSubmit, and onSubmit comes before onEndEdit. Typing "ab", Enter,
  // "cd" in one frame submits "ab" and discards "cd".
  if (end) {
    onSubmit.Invoke(text_);
    DeactivateInputField();
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  const auto show = [](GameObject* obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
  };
  show(Placeholder, text_.empty() && composition_.empty());
  show(FocusFrame, focused_);
  show(Selection, IsAllSelected());
  if (!TextComponent) return;
  // Composition and caret go into the label only; text_ never holds them.
  std::string shown = text_ + composition_;
  // The caret blinks at about one cycle per second, in real time (none over a selection).
  if (focused_ && !IsAllSelected() && std::fmod(Time::realtimeSinceStartup(), 1.0f) < 0.5f) shown += "|";
  TextComponent->text = shown;
}

void InputField::Describe(TypeInfo<InputField>& t) {
  DescribeSelectable(t);
  t.Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit)
      .Ref("Text", &InputField::TextComponent)
      .Ref("Placeholder", &InputField::Placeholder)
      .Ref("FocusFrame", &InputField::FocusFrame)
      .Ref("Selection", &InputField::Selection);
}

}  // namespace engine
