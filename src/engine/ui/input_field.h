// A text input field: pressing it selects it (the event system's selection); while selected
// it takes the world input's committed text and shows the IME composition (Korean syllables
// being composed) after the text, then a blinking caret, in its "Text" child. A backspace in
// the typed text or the back key (which the backends also send for Backspace) deletes the
// last character; a line end or selecting anything else ends the edit. The "Placeholder"
// child is shown while there is neither text nor composition.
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

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);         // cut to the limit; fires when it changes
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();                  // selects it, as a press would
  void DeactivateInputField();                // ends the edit

  void OnSelect() override;
  void OnDeselect() override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;                 // shows text, composition, caret, placeholder
  void OnDisable() override;
  static void Describe(TypeInfo<InputField>& t);

 private:
  std::string Limited(const std::string& t) const;
  std::string text_;
  bool focused_ = false;
  std::string composition_;
};

// UTF-8 helpers used by the input field.
size_t Utf8Length(const std::string& s);                    // code points
std::string Utf8Prefix(const std::string& s, size_t count); // the first `count` code points
void Utf8PopBack(std::string& s);                           // drops the last code point

}  // namespace engine
