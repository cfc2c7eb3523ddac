#pragma once
// A list of listeners (Button::onClick, Dropdown::onValueChanged, ...). A listener bound to an owner is
// skipped and dropped once the owner expires. Invoke works on a copy, so listeners may add or remove
// listeners, or destroy the object, while it runs.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/lifetime.h"

namespace platform {

template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;

  int AddListener(Fn fn, Lifetime owner = {}) {
    int id = ++_nextId;
    _entries.push_back({id, std::move(fn), owner});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { _entries.clear(); }
  size_t Count() const { return _entries.size(); }

  void Invoke(Args... args) {
    std::erase_if(_entries, [](const Entry& e) { return e.owner.Expired(); });
    auto copy = _entries;
    for (auto& e : copy)
      if (!e.owner.Expired() && e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    Lifetime owner;
  };
  std::vector<Entry> _entries;
  int _nextId = 0;
};

}  // namespace platform
