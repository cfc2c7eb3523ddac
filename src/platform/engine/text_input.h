#pragma once
// An editable one-line text field (the account fields of the cash-out screens). A press on it focuses
// it (the SDL backend starts text input while Focused() is set and shows the on-screen keyboard on
// Android); typed text (Input::QueueText) is appended up to characterLimit, Backspace deletes the last
// character (UTF-8 aware), Enter or a press elsewhere ends editing (onEndEdit). The renderer draws
// `text` (or `placeholder` when empty) with the node's Text component style if there is one.
#include <memory>
#include <string>

#include "platform/engine/callback_list.h"
#include "platform/engine/component.h"

namespace platform {

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Email, Password };

class TextInput : public Component {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  ContentType contentType = ContentType::Standard;
  bool interactable = true;

  CallbackList<const std::string&> onValueChanged;
  CallbackList<const std::string&> onEndEdit;

  void SetText(const std::string& value);  // runs onValueChanged when it changes
  void SetTextWithoutNotify(const std::string& value) { text = value; }
  void Focus();
  void Unfocus();  // runs onEndEdit when it was focused
  bool IsFocused() const;
  static TextInput* Focused();
  // Applies typed text / a key as the engine does (filters by contentType, the limit).
  void Type(const std::string& utf8);
  void Backspace();
  // Text as drawn: Password shows '*' per character.
  std::string DisplayText() const;

  std::unique_ptr<Component> Clone() const override;
  TextInput() = default;
  ~TextInput() override;
};

}  // namespace platform
