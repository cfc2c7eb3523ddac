// The small logic of the data components.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine/button.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/node.h"
#include "platform/engine/particle_burst.h"
#include "platform/engine/rect_size.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text.h"
#include "platform/engine/text_input.h"

namespace platform {

// ---------------------------------------------------------------- Image

void Image::SetNativeSize() {
  // Without a sprite or a node nothing changes; a missing RectSize is added so the size has
  // somewhere to go.
  if (!sprite || !node()) return;
  RectSize* r = node()->GetComponent<RectSize>();
  if (!r) r = node()->AddComponent<RectSize>();
  r->width = static_cast<float>(sprite->width);
  r->height = static_cast<float>(sprite->height);
}

// ---------------------------------------------------------------- Text

namespace {
// Takes six digits (opaque) or eight (alpha last), without the '#'. `out` is written only on
// success.
bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  uint32_t v = 0;
  for (char ch : hex) {
    int d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return false;
    // Each digit shifts the value by four bits, so eight digits just fill the 32 bits.
    v = v * 16 + static_cast<uint32_t>(d);
  }
  out = hex.size() == 6 ? Color::Hex(v) : Color::HexRgba(v);
  return true;
}
}  // namespace

// Keeps a stack of sizes and one of colours whose bottom entries are the label's own; an opening
// tag pushes, its closing tag pops. With base size 20, "a<size=30>b</size>c" gives the runs a
// (20), b (30), c (20).
std::vector<Text::Run> Text::ParseRich(const std::string& text, int baseSize, Color baseColor) {
  std::vector<Run> runs;
  std::vector<int> sizes{baseSize};
  std::vector<Color> colors{baseColor};
  std::string current;
  auto flush = [&]() {
    if (current.empty()) return;
    // Joins text whose style equals the last run's, as happens around an empty tag pair:
    // "a<size=30></size>b" stays one run.
    if (!runs.empty() && runs.back().fontSize == sizes.back() && runs.back().color == colors.back()) {
      runs.back().text += current;
    } else {
      runs.push_back({current, sizes.back(), colors.back()});
    }
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("size=", 0) == 0) {
          std::string num(tag.substr(5));
          char* end = nullptr;
          long v = std::strtol(num.c_str(), &end, 10);
          // The whole value must be a positive number: "20px" leaves `end` at the 'p' and the tag
          // is treated as plain text.
          if (end && *end == '\0' && !num.empty() && v > 0) {
            // Flush before the push, or the text collected so far would take the new size.
            flush();
            sizes.push_back(static_cast<int>(v));
          } else {
            handled = false;
          }
        } else if (tag == "/size" && sizes.size() > 1) {
          flush();
          sizes.pop_back();
        } else if (tag.rfind("color=", 0) == 0) {
          std::string_view v = tag.substr(6);
          if (!v.empty() && v[0] == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
          Color c;
          if (!v.empty() && v[0] == '#' && ParseHexColor(v.substr(1), c)) {
            flush();
            // Scaling by the label's alpha makes coloured parts fade together with the rest.
            c.a *= baseColor.a;
            colors.push_back(c);
          } else {
            handled = false;
          }
        } else if (tag == "/color" && colors.size() > 1) {
          flush();
          colors.pop_back();
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
          // bold / italic markers: accepted and dropped (the label's `bold` applies to all)
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    // Also reached by a '<' that opens no accepted tag. Only that one character is taken, so the
    // rest of the unknown tag follows as visible text.
    current += text[i++];
  }
  flush();
  return runs;
}

// Size and colour are dummies here; using the same parser keeps the plain text in step with what
// Runs() yields.
std::string Text::StripTags(const std::string& text) {
  std::string out;
  for (auto& r : ParseRich(text, 1, Color::White())) out += r.text;
  return out;
}

std::vector<Text::Run> Text::Runs() const { return ParseRich(text, fontSize, color); }
std::string Text::PlainText() const { return StripTags(text); }

// ---------------------------------------------------------------- Button

bool Button::CanClick() const { return interactable && IsActiveAndEnabled(); }

bool Button::Click() {
  if (!CanClick()) return false;
  onClick.Invoke();
  return true;
}

std::unique_ptr<Component> Button::Clone() const {
  auto b = std::make_unique<Button>();
  b->SetEnabled(Enabled());
  b->interactable = interactable;
  b->transition = transition;
  b->pressedColor = pressedColor;
  b->disabledColor = disabledColor;
  return b;
}

// ---------------------------------------------------------------- ScrollArea

void ScrollArea::SetContent(Node* content) {
  // The content's position at this call becomes the zero-scroll origin, so place it first. The
  // scroll resets without notifying listeners.
  _content = WeakRef<Node>(content);
  _scroll = {};
  if (content) _origin = content->localPosition.XY();
}

Node* ScrollArea::Content() const { return _content.Get(); }

// How far the content exceeds the view on each axis; zero when it fits or when either RectSize is
// missing.
Vec2 ScrollArea::MaxScroll() const {
  Node* c = _content.Get();
  RectSize* view = node() ? node()->GetComponent<RectSize>() : nullptr;
  RectSize* size = c ? c->GetComponent<RectSize>() : nullptr;
  if (!view || !size) return {};
  return {std::max(0.0f, size->width - view->width), std::max(0.0f, size->height - view->height)};
}

void ScrollArea::SetScroll(Vec2 d) {
  Vec2 m = MaxScroll();
  // Content moves left (negative x) and up (positive y) from its origin. A view 400 high with
  // content 1000 high allows y from 0 to 600; an axis that is switched off is held at 0.
  Vec2 clamped{horizontal ? std::clamp(d.x, -m.x, 0.0f) : 0.0f, vertical ? std::clamp(d.y, 0.0f, m.y) : 0.0f};
  if (clamped == _scroll) return;
  _scroll = clamped;
  if (Node* c = _content.Get()) {
    c->localPosition.x = _origin.x + _scroll.x;
    c->localPosition.y = _origin.y + _scroll.y;
  }
  onValueChanged.Invoke(_scroll);
}

// 1 is the top and 0 the bottom: a scroll of 150 out of 600 reads 0.75. Content that fits reads 1.
float ScrollArea::VerticalNormalizedPosition() const {
  float m = MaxScroll().y;
  return m <= 0 ? 1.0f : 1.0f - _scroll.y / m;
}

void ScrollArea::SetVerticalNormalizedPosition(float v) {
  float m = MaxScroll().y;
  SetScroll({_scroll.x, (1.0f - std::clamp(v, 0.0f, 1.0f)) * m});
}

// Content, origin and scroll offset are not carried over, so the copy needs its own SetContent
// call.
std::unique_ptr<Component> ScrollArea::Clone() const {
  auto s = std::make_unique<ScrollArea>();
  s->SetEnabled(Enabled());
  s->vertical = vertical;
  s->horizontal = horizontal;
  s->dragThreshold = dragThreshold;
  s->wheelStep = wheelStep;
  return s;
}

// ---------------------------------------------------------------- TextInput

namespace {
// One focus slot shared by all text inputs, which is why at most one is focused at a time.
WeakRef<TextInput>& FocusRef() {
  static WeakRef<TextInput> focused;
  return focused;
}
// Counts code points by skipping UTF-8 continuation bytes, which have the form 10xxxxxx.
size_t Utf8Count(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

// Gives up the focus slot without raising onEndEdit.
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
  // The old field ends its edit, and its onEndEdit listeners run, before this one takes the slot.
  if (old) old->Unfocus();
  FocusRef() = WeakRef<TextInput>(this);
}

void TextInput::Unfocus() {
  if (FocusRef().Get() != this) return;
  FocusRef().Reset();
  onEndEdit.Invoke(text);
}

bool TextInput::IsFocused() const { return FocusRef().Get() == this; }

// A focused field that has become inactive or disabled loses focus here, without onEndEdit.
TextInput* TextInput::Focused() {
  TextInput* t = FocusRef().Get();
  if (t && !t->IsActiveAndEnabled()) {
    FocusRef().Reset();
    return nullptr;
  }
  return t;
}

// Filters the input one code point at a time into `next` and calls SetText once, so listeners hear
// at most one change however much was typed.
void TextInput::Type(const std::string& utf8) {
  std::string next = text;
  size_t count = Utf8Count(next);
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray byte counts
    // as one.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string ch = utf8.substr(i, len);
    i += len;
    if (ch == "\n" || ch == "\r") continue;
    // A minus sign passes only as the first character of the whole text.
    if (contentType == ContentType::IntegerNumber &&
        !(len == 1 && std::isdigit(static_cast<unsigned char>(ch[0]))) && !(ch == "-" && next.empty()))
      continue;
    if (contentType == ContentType::DecimalNumber &&
        !(len == 1 && (std::isdigit(static_cast<unsigned char>(ch[0])) ||
                       (ch == "." && next.find('.') == std::string::npos) || (ch == "-" && next.empty()))))
      continue;
    // A limit of 0 or less means unlimited. Characters filtered out above do not count, and
    // reaching the limit drops the rest of the input.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    next += ch;
    ++count;
  }
  SetText(next);
}

void TextInput::Backspace() {
  if (text.empty()) return;
  std::string next = text;
  // Steps back over continuation bytes to the lead byte, so a multi-byte character is removed
  // whole.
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
  auto t = std::make_unique<TextInput>();
  t->SetEnabled(Enabled());
  t->text = text;
  t->placeholder = placeholder;
  t->characterLimit = characterLimit;
  t->contentType = contentType;
  t->interactable = interactable;
  return t;
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::SetValue(int index) {
  // Compares after clamping: with three options and value 2, SetValue(9) clamps to 2 and stays
  // silent.
  int old = _value;
  SetValueWithoutNotify(index);
  if (_value != old) onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  if (options.empty()) {
    _value = 0;
    return;
  }
  _value = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

const std::string& Dropdown::SelectedText() const {
  // Static because a reference is returned; it must outlive the call when no option is selected.
  static const std::string empty;
  return (_value >= 0 && _value < static_cast<int>(options.size())) ? options[_value] : empty;
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
}

void Dropdown::ClearOptions() {
  options.clear();
  _value = 0;
}

// A positive itemHeight wins, then the height of the dropdown's own RectSize, then 40.
float Dropdown::ItemHeight() const {
  if (itemHeight > 0) return itemHeight;
  RectSize* r = node() ? node()->GetComponent<RectSize>() : nullptr;
  return r ? r->height : 40.0f;
}

// Options stack downwards from the control's lower edge. With that edge at -20 and items 40 high,
// option 0 starts at y = -60 and option 1 at -100.
void Dropdown::OptionRect(int i, Vec2& min, Vec2& size) const {
  RectSize* r = node() ? node()->GetComponent<RectSize>() : nullptr;
  Vec2 lo = r ? r->Min() : Vec2{-100, -20};
  float w = r ? r->width : 200.0f;
  float h = ItemHeight();
  min = {lo.x, lo.y - h * static_cast<float>(i + 1)};
  size = {w, h};
}

int Dropdown::OptionAtLocal(Vec2 local) const {
  if (!_expanded) return -1;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    Vec2 mn, sz;
    OptionRect(i, mn, sz);
    // The upper edge is exclusive, so a point on the border of two options hits only the upper
    // one.
    if (local.x >= mn.x && local.x <= mn.x + sz.x && local.y >= mn.y && local.y < mn.y + sz.y) return i;
  }
  return -1;
}

// The selection is copied directly, without notifying; listeners and the expanded state are not
// copied.
std::unique_ptr<Component> Dropdown::Clone() const {
  auto d = std::make_unique<Dropdown>();
  d->SetEnabled(Enabled());
  d->options = options;
  d->itemHeight = itemHeight;
  d->interactable = interactable;
  d->_value = _value;
  return d;
}

// ---------------------------------------------------------------- ParticleBurst

namespace {
// A small deterministic hash stream (splitmix32-like) in [0, 1).
float Rand01(uint32_t seed, uint32_t i, uint32_t k) {
  // Mixes seed, particle index and channel `k`, so each property of a particle draws its own
  // repeatable number. Unsigned wraparound is intended.
  uint32_t x = seed * 0x9E3779B9u ^ (i * 0x85EBCA6Bu) ^ (k * 0xC2B2AE35u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // A float holds 24 bits exactly, so keeping the top 24 and dividing by 2^24 never rounds up to
  // 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}
}  // namespace

void ParticleBurst::Play() {
  _playing = true;
  _elapsed = 0.0f;
}

void ParticleBurst::Stop() { _playing = false; }

void ParticleBurst::Awake() {
  if (playOnAwake) Play();
}

void ParticleBurst::Update(float dt) {
  if (!_playing) return;
  _elapsed += dt;
  if (_elapsed >= lifetime) {
    _playing = false;
    // Destroys the whole node, not just this component.
    if (destroyWhenDone) Node::Destroy(node());
  }
}

// Computes a particle from seed, index and elapsed time alone, with no stored state, so it can be
// asked in any order. A default Particle comes back when nothing is to be drawn.
ParticleBurst::Particle ParticleBurst::ParticleAt(int index) const {
  Particle p;
  if (!_playing || index < 0 || index >= count || lifetime <= 0) return p;
  float t = _elapsed;
  // Each life is 70 to 100 percent of `lifetime`, so no particle outlasts the burst: 2 s gives 1.4
  // to 2 s.
  float life = lifetime * (0.7f + 0.3f * Rand01(seed, static_cast<uint32_t>(index), 3));
  if (t >= life) return p;
  // The spread is centred on the direction: 90 degrees with a spread of 60 gives angles from 60 to
  // 120.
  float angle = (directionDegrees + (Rand01(seed, static_cast<uint32_t>(index), 1) - 0.5f) * spreadDegrees) *
                3.14159265f / 180.0f;
  float speed = speedMin + (speedMax - speedMin) * Rand01(seed, static_cast<uint32_t>(index), 2);
  float u = t / life;
  p.alive = true;
  // Straight flight at constant speed minus the fall; positive gravity pulls towards negative y.
  p.position = {std::cos(angle) * speed * t, std::sin(angle) * speed * t - 0.5f * gravity * t * t};
  p.size = size + (sizeEnd - size) * u;
  p.color = {startColor.r + (endColor.r - startColor.r) * u, startColor.g + (endColor.g - startColor.g) * u,
             startColor.b + (endColor.b - startColor.b) * u, startColor.a + (endColor.a - startColor.a) * u};
  return p;
}

std::unique_ptr<Component> ParticleBurst::Clone() const { return std::make_unique<ParticleBurst>(*this); }

}  // namespace platform
