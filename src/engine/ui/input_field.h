// A text input field: pressing it selects it (the event system's selection); while selected
// it takes the world input's committed text (typed, or pasted: the backends hand both over as
// text) and shows the IME composition (Korean syllables being composed) after the text, then
// a blinking caret, in its "Text" child. A backspace ('\b') in the typed text deletes the last
// character; the backends send Backspace that way while a field has the focus, so the back key
// itself never edits. A line end submits (onSubmit) and ends the edit; selecting anything else
// ends it too. Optional children: "Placeholder", shown while there is neither text nor
// composition; "FocusFrame", shown while the field has the focus; "Selection", shown while the
// whole text is selected (SelectAll: the next typed character or backspace replaces it).
#pragma once
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class InputField : public Selectable {
 public:
  Text* TextComponent = nullptr;              // bound to the "Text" child
  GameObject* Placeholder = nullptr;
  int characterLimit = 0;                     // characters (not bytes); 0 = no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;       // a line end was typed (Enter)
  GameObject* FocusFrame = nullptr;
  GameObject* Selection = nullptr;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);         // cut to the limit; fires when it changes
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();                  // selects it and takes the focus, as a press would
  void DeactivateInputField();                // ends the edit
  void SelectAll();                           // while focused: typing replaces the whole text
  bool IsAllSelected() const { return allSelected_ && focused_; }

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerDown(const PointerEvent& e) override;  // a press places the caret: no selection
  void Awake() override;
  void Update() override;
  void LateUpdate() override;                 // shows text, composition, caret, placeholder
  void OnDisable() override;
  static void Describe(TypeInfo<InputField>& t);

 private:
  std::string Limited(const std::string& t) const;
  std::string text_;
  bool focused_ = false;
  bool allSelected_ = false;
  std::string composition_;
};

// UTF-8 helpers used by the input field.
size_t Utf8Length(const std::string& s);                    // code points
std::string Utf8Prefix(const std::string& s, size_t count); // the first `count` code points
void Utf8PopBack(std::string& s);                           // drops the last code point

}  // namespace engine
