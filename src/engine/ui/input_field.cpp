#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace engine {

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8Prefix(const std::string& s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == count) return s.substr(0, i);
      ++seen;
    }
  }
  return s;
}

void Utf8PopBack(std::string& s) {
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
  if (next == text_) return;
  text_ = next;
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) { text_ = Limited(t); }

void InputField::ActivateInputField() {
  if (EventSystem::current) EventSystem::current->SetSelectedGameObject(gameObject());
  else OnSelect();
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
  if (!focused_) return;
  focused_ = false;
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
  std::string next = text_;
  bool end = false;
  for (char c : in.TypedText()) {
    if (c == '\b') Utf8PopBack(next);
    else if (c == '\n' || c == '\r') end = true;
    else if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80)) next += c;
  }
  composition_ = in.Composition();
  if (in.BackKeyDown() && composition_.empty() && in.TypedText().empty()) Utf8PopBack(next);
  SetText(next);
  if (end) DeactivateInputField();
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (Placeholder) {
    const bool show = text_.empty() && composition_.empty();
    if (Placeholder->activeSelf() != show) Placeholder->SetActive(show);
  }
  if (!TextComponent) return;
  std::string shown = text_ + composition_;
  // The caret blinks at about one cycle per second, in real time.
  if (focused_ && std::fmod(Time::realtimeSinceStartup(), 1.0f) < 0.5f) shown += "|";
  TextComponent->text = shown;
}

void InputField::Describe(TypeInfo<InputField>& t) {
  DescribeSelectable(t);
  t.Field("text", &InputField::text_)
      .Field("characterLimit", &InputField::characterLimit)
      .Ref("Text", &InputField::TextComponent)
      .Ref("Placeholder", &InputField::Placeholder);
}

}  // namespace engine
