/*
 * Turns queued pointer, text, key and wheel input into touch state for the frame and into calls on
 * UI components. The Queue functions only store; BeginFrame takes the queues, updates the touch
 * slots and passes pointer events on to Down, Move and Up. Down remembers the handler and scroll
 * area under the finger, Move can turn the press into a drag, and Up activates the handler if it
 * is still the one under the finger. The Input readers report the state this leaves behind.
 */
#include "platform/engine/input.h"

#include <cmath>

#include "platform/engine/button.h"
#include "platform/engine/camera.h"
#include "platform/engine/dropdown.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_core.h"
#include "platform/engine/input_state.h"
#include "platform/engine/node.h"
#include "platform/engine/scroll_area.h"
#include "platform/engine/text_input.h"
#include "platform/engine/ui_hit_test.h"
#include "platform/engine/ui_hit_test_detail.h"

namespace platform {
namespace {
InputState& State() { return Engine::Instance().Core().input; }
}  // namespace

// ---------------------------------------------------------------- readers

int Input::TouchCount() {
  int n = 0;
  for (auto& t : State().touches)
    if (t.used) ++n;
  return n;
}

Touch Input::GetTouch(int index) {
  int n = 0;
  for (auto& t : State().touches) {
    if (!t.used) continue;
    // The index counts used slots only, so GetTouch(0) may read slot 1 when slot 0 is free. Follow
    // a finger across frames by fingerId, not by index.
    if (n++ == index) {
      Touch out;
      out.fingerId = t.id;
      out.position = t.position;
      out.deltaPosition = t.position - t.previous;
      out.startPosition = t.start;
      out.phase = t.phase;
      return out;
    }
  }
  // An index past the last touch gets a default Touch.
  return {};
}

Vec2 Input::PointerPosition() {
  auto& s = State();
  // With no primary touch held, this falls back to the position of the latest pointer event.
  return s.primary >= 0 ? s.touches[s.primary].position : s.lastPosition;
}
bool Input::PointerDown() { return State().primaryDown; }
bool Input::PointerHeld() { return State().primaryHeld; }
bool Input::PointerUp() { return State().primaryUp; }

void Input::QueuePointer(const PointerEvent& event) { State().queue.push_back(event); }
void Input::QueueText(const std::string& utf8) { State().textQueue += utf8; }
void Input::QueueKey(Key key) {
  InputState& state = State();
  // Stores how many bytes of text came before the key, so BeginFrame can replay both in order.
  state.keyQueue.push_back({key, state.textQueue.size()});
}
void Input::QueueWheel(float steps) { State().wheelQueue += steps; }

// ---------------------------------------------------------------- frame and dispatch

void InputState::Clear() { *this = InputState(); }

// Walks from the topmost hit node to its ancestors and returns the nearest enabled handler; on one
// node a Button wins over a TextInput, and that over a Dropdown. The walk goes on after a handler
// is found, because the scroll area may be further up. Pass scroll as null to skip it, or pointing
// to a null pointer.
Component* InputState::HandlerAt(Vec2 screen, ScrollArea** scroll) {
  Node* top = UiHitTest::Raycast(screen);
  Component* handler = nullptr;
  for (Node* n = top; n; n = n->Parent()) {
    if (!handler) {
      if (auto* b = n->GetComponent<Button>(); b && b->Enabled())
        handler = b;
      else if (auto* t = n->GetComponent<TextInput>(); t && t->Enabled())
        handler = t;
      else if (auto* d = n->GetComponent<Dropdown>(); d && d->Enabled())
        handler = d;
    }
    if (scroll && !*scroll)
      if (auto* sa = n->GetComponent<ScrollArea>(); sa && sa->Enabled()) *scroll = sa;
  }
  return handler;
}

void InputState::BeginFrame() {
  for (auto& t : touches) {
    if (!t.used) continue;
    // An ended touch keeps its slot for the rest of its frame, so readers can see Ended or
    // Canceled; it is freed here.
    if (t.endedThisFrame) {
      t = Tracked();
      continue;
    }
    t.phase = TouchPhase::Stationary;
    t.previous = t.position;
  }
  primaryDown = primaryUp = false;
  text = std::move(textQueue);
  textQueue.clear();
  keys = std::move(keyQueue);
  keyQueue.clear();
  wheel = wheelQueue;
  wheelQueue = 0;

  // Events queued by callbacks during this loop land in the emptied queue and wait for the next
  // frame.
  auto events = std::move(queue);
  queue.clear();
  for (const PointerEvent& e : events) {
    lastPosition = e.position;
    int slot = -1;
    for (int i = 0; i < Input::kMaxTouches; ++i)
      if (touches[i].used && touches[i].id == e.id) slot = i;
    switch (e.type) {
      case PointerEventType::Down: {
        if (slot >= 0 && !touches[slot].endedThisFrame) {  // a second down: take it as a move
          touches[slot].position = e.position;
          Move(slot);
          break;
        }
        if (slot < 0)
          for (int i = 0; i < Input::kMaxTouches && slot < 0; ++i)
            if (!touches[i].used) slot = i;
        if (slot < 0) break;  // more than two touches: ignored
        Tracked& t = touches[slot];
        // Also reached when a finger lifts and presses again within one frame: its slot is reused
        // and the ended state is overwritten.
        t = Tracked();
        t.used = true;
        t.id = e.id;
        t.position = t.previous = t.start = e.position;
        t.phase = TouchPhase::Began;
        // A finger becomes primary only by pressing while there is none; one already down is not
        // promoted when the primary lifts.
        if (primary < 0) {
          primary = slot;
          primaryDown = true;
          primaryHeld = true;
        }
        Down(slot);
        break;
      }
      case PointerEventType::Move:
        if (slot < 0 || touches[slot].endedThisFrame) break;
        touches[slot].position = e.position;
        // Began survives moves in the same frame, so readers do not miss the start of a touch.
        if (touches[slot].phase != TouchPhase::Began) touches[slot].phase = TouchPhase::Moved;
        Move(slot);
        break;
      case PointerEventType::Up:
      case PointerEventType::Cancel: {
        if (slot < 0 || touches[slot].endedThisFrame) break;
        bool cancel = e.type == PointerEventType::Cancel;
        Tracked& t = touches[slot];
        t.position = e.position;
        t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
        t.endedThisFrame = true;
        if (slot == primary) {
          primaryUp = true;
          primaryHeld = false;
          // Settled before Up, so a click callback already reads PointerHeld as false.
          primary = -1;
        }
        Up(slot, cancel);
        break;
      }
    }
  }

  // Typed text and keys go to the focused field, in the order they came.
  size_t typed = 0;
  for (const TypedKey& k : keys) {
    // Looked up again for each key, since Enter can take the focus away midway.
    TextInput* focused = TextInput::Focused();
    if (!focused) break;
    // For "ab", Backspace, "c", textBefore is 2: "ab" is typed, "b" is deleted, and the code after
    // the loop types "c", giving "ac" in an empty field.
    if (k.textBefore > typed) focused->Type(text.substr(typed, k.textBefore - typed));
    typed = k.textBefore;
    if (k.key == Key::Backspace) focused->Backspace();
    if (k.key == Key::Enter) focused->Unfocus();
  }
  if (TextInput* focused = TextInput::Focused(); focused && typed < text.size())
    focused->Type(text.substr(typed));
  if (wheel != 0) {
    ScrollArea* sa = nullptr;
    HandlerAt(lastPosition, &sa);
    if (sa) sa->ScrollBy({0.0f, -wheel * sa->wheelStep});
  }
}

void InputState::Down(int slot) {
  Tracked& t = touches[slot];
  Vec2 pos = t.position;
  Node* top = UiHitTest::Raycast(pos);
  auto open = detail::ExpandedDropdowns();
  for (Dropdown* d : open) {
    // The list takes the press only if the dropdown's own node is topmost, so a node in front of
    // it goes first.
    if (top && top == d->node()) {
      Vec2 local = d->node()->WorldMatrix().Inverse().Apply(Camera::Main().ScreenToWorld(pos).XY());
      int option = d->OptionAtLocal(local);
      if (option >= 0) {
        // Closed before the value is set, so listeners see a closed list. The handler stays empty,
        // and the release then does nothing.
        d->Hide();
        d->SetValue(option);
        t.handler = {};
        return;
      }
    }
  }
  ScrollArea* sa = nullptr;
  Component* handler = HandlerAt(pos, &sa);
  // The pressed dropdown stays open here, because Up toggles it; hiding it now would make the
  // release open it again.
  for (Dropdown* d : open)
    if (d != handler) d->Hide();
  if (TextInput* focused = TextInput::Focused(); focused && focused != handler) focused->Unfocus();
  // Held weakly, since the component may be destroyed before the release.
  t.handler = WeakRef<Component>(handler);
  t.scroll = WeakRef<ScrollArea>(sa);
  t.dragging = false;
  if (auto* b = dynamic_cast<Button*>(handler); b && b->CanClick()) b->_pressed = true;
}

void InputState::Move(int slot) {
  Tracked& t = touches[slot];
  ScrollArea* sa = t.scroll.Get();
  if (!sa) return;
  if (!t.dragging) {
    Vec2 d = t.position - t.start;
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    // With a threshold of 10, a move of (6, 8) is exactly 10 long and still counts as a press.
    if (dist <= sa->dragThreshold) return;
    t.dragging = true;
    // Starting from the press point makes the first scroll step include the distance spent on the
    // threshold.
    t.dragLast = t.start;
    sa->_dragging = true;
    if (auto* b = dynamic_cast<Button*>(t.handler.Get())) b->_pressed = false;
    // Without a handler, the release that ends this drag cannot click anything.
    t.handler = {};
  }
  Node* content = sa->Content();
  if (!content) return;
  Node* parent = content->Parent();
  // Both points are converted to the space of the content's parent, so the content follows the
  // finger under any parent scale.
  Affine2D inv = parent ? parent->WorldMatrix().Inverse() : Affine2D::Identity();
  Camera& cam = Camera::Main();
  Vec2 a = inv.Apply(cam.ScreenToWorld(t.dragLast).XY());
  Vec2 b = inv.Apply(cam.ScreenToWorld(t.position).XY());
  Vec2 delta = b - a;
  if (!sa->horizontal) delta.x = 0;
  if (!sa->vertical) delta.y = 0;
  sa->ScrollBy(delta);
  t.dragLast = t.position;
}

void InputState::Up(int slot, bool cancel) {
  Tracked& t = touches[slot];
  Component* pressed = t.handler.Get();
  if (auto* b = dynamic_cast<Button*>(pressed)) b->_pressed = false;
  if (auto* sa = t.scroll.Get()) sa->_dragging = false;
  bool dragging = t.dragging;
  // The slot is cleared before the component is activated, so callbacks do not find the old press
  // still recorded.
  t.handler = {};
  t.scroll = {};
  t.dragging = false;
  if (cancel || dragging || !pressed) return;
  // The hit test is repeated at the release point, so sliding off a button before lifting does not
  // click it.
  Component* under = HandlerAt(t.position, nullptr);
  if (under != pressed) return;
  if (auto* b = dynamic_cast<Button*>(pressed)) {
    b->Click();
  } else if (auto* ti = dynamic_cast<TextInput*>(pressed)) {
    if (ti->interactable) ti->Focus();
  } else if (auto* d = dynamic_cast<Dropdown*>(pressed)) {
    if (d->interactable) {
      if (d->IsExpanded())
        d->Hide();
      else
        d->Show();
    }
  }
}

}  // namespace platform
