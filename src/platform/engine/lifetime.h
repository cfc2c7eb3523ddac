#pragma once
// Weak handles to engine objects. Every Node and Component holds a slot in a process-wide table of
// generation counters; a `Lifetime` is (slot, generation) and reads "expired" once the owner has been
// destroyed (the slot's generation moves on, so a reused slot or address never revives an old handle).
// A default-constructed Lifetime belongs to nobody and never expires (unowned timers, delayed actions).
//
// Timers, coroutines, tween completions, button listeners and other callbacks take a Lifetime: they
// are skipped and dropped once it expires.
#include <cstdint>

namespace platform {

namespace detail {
// The generation table (index = slot); slot 0 is never used. Read inline on hot paths (tweens).
extern uint32_t* gLifeGenerations;
}  // namespace detail

class Lifetime {
 public:
  constexpr Lifetime() = default;
  // True when this handle names an owner (even one that is gone now).
  constexpr bool HasOwner() const { return _slot != 0; }
  // True when the owner was destroyed. Unowned lifetimes never expire.
  bool Expired() const { return _slot != 0 && detail::gLifeGenerations[_slot] != _gen; }
  // True when unowned or the owner still lives.
  bool Alive() const { return !Expired(); }
  constexpr bool operator==(const Lifetime&) const = default;

  // --- engine side ---
  // A fresh owned lifetime (a new slot, alive until Kill()).
  static Lifetime Acquire();
  // Expires every handle to this lifetime and frees the slot for reuse.
  static void Kill(Lifetime& life);
  constexpr uint32_t Slot() const { return _slot; }
  constexpr uint32_t Generation() const { return _gen; }

 private:
  constexpr Lifetime(uint32_t slot, uint32_t gen) : _slot(slot), _gen(gen) {}
  uint32_t _slot = 0;
  uint32_t _gen = 0;
};

// A weak pointer to a Node or Component (anything with `Life()`): reads null after destruction.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* p) : _ptr(p), _life(p ? p->Life() : Lifetime()) {}  // NOLINT: implicit on purpose
  T* Get() const { return (_ptr && !_life.Expired()) ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { *this = WeakRef(); }

 private:
  T* _ptr = nullptr;
  Lifetime _life;
};

class Node;
using NodeRef = WeakRef<Node>;

}  // namespace platform
