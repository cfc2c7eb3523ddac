/*
 * Edits a string held by the field and tracks which field has focus through one weak reference
 * shared by all of them. Type and Backspace build the new string first and hand it to SetText, so
 * a whole edit notifies listeners once, and only if the text changed.
 */
#include "platform/engine/text_input.h"

#include <cctype>

namespace platform {
namespace {
WeakRef<TextInput>& FocusRef() {
  static WeakRef<TextInput> focused;
  return focused;
}
size_t Utf8Count(const std::string& s) {
  size_t n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so a two-byte "é" counts as one.
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

TextInput::~TextInput() {
  if (FocusRef().Get() == this) FocusRef().Reset();
}

void TextInput::SetText(const std::string& value) {
  if (value == text) return;
  text = value;
  onValueChanged.Invoke(text);
}

void TextInput::Focus() {
  if (!interactable || !IsActiveAndEnabled()) return;
  TextInput* old = FocusRef().Get();
  if (old == this) return;
  // The old field ends its edit first; when its onEndEdit starts, no field has focus.
  if (old) old->Unfocus();
  FocusRef() = WeakRef<TextInput>(this);
}

void TextInput::Unfocus() {
  if (FocusRef().Get() != this) return;
  FocusRef().Reset();
  onEndEdit.Invoke(text);
}

bool TextInput::IsFocused() const { return FocusRef().Get() == this; }

TextInput* TextInput::Focused() {
  TextInput* t = FocusRef().Get();
  // A field disabled while focused loses focus here, on the next query, without onEndEdit.
  if (t && !t->IsActiveAndEnabled()) {
    FocusRef().Reset();
    return nullptr;
  }
  return t;
}

void TextInput::Type(const std::string& utf8) {
  std::string next = text;
  size_t count = Utf8Count(next);
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A stray byte is taken alone,
    // and substr stops at the end of a cut-off sequence.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string ch = utf8.substr(i, len);
    i += len;
    if (ch == "\n" || ch == "\r") continue;
    // `next` includes the existing text, so "-5" typed into an empty field is kept whole, but
    // after "1" it gives "15".
    if (contentType == ContentType::IntegerNumber &&
        !(len == 1 && std::isdigit(static_cast<unsigned char>(ch[0]))) && !(ch == "-" && next.empty()))
      continue;
    if (contentType == ContentType::DecimalNumber &&
        !(len == 1 && (std::isdigit(static_cast<unsigned char>(ch[0])) ||
                       (ch == "." && next.find('.') == std::string::npos) || (ch == "-" && next.empty()))))
      continue;
    // Text already over the limit is not cut; it just takes no more.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    next += ch;
    ++count;
  }
  SetText(next);
}

void TextInput::Backspace() {
  if (text.empty()) return;
  std::string next = text;
  size_t i = next.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
  next.erase(i);
  SetText(next);
}

std::string TextInput::DisplayText() const {
  if (contentType == ContentType::Password) return std::string(Utf8Count(text), '*');
  return text;
}

std::unique_ptr<Component> TextInput::Clone() const {
  // Listeners and focus are not carried over, so a clone notifies nobody until callbacks are
  // added.
  auto t = std::make_unique<TextInput>();
  t->SetEnabled(Enabled());
  t->text = text;
  t->placeholder = placeholder;
  t->characterLimit = characterLimit;
  t->contentType = contentType;
  t->interactable = interactable;
  return t;
}

}  // namespace platform
