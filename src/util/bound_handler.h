#pragma once
// A callable with an identity, so a handler registered on a bus can be removed again with an equal
// handler: the same member operation bound to the same receiver compares equal, as does the same
// plain function. A handler bound to an engine object is skipped once that object is destroyed.
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

#include "platform/engine/lifetime.h"

namespace util {

template <class... Args>
class BoundHandler {
 public:
  BoundHandler() = default;
  BoundHandler(std::nullptr_t) {}  // NOLINT: a null handler reads naturally at call sites

  // A member operation of a receiver. An engine component or node receiver ties the handler to its life.
  template <class T>
  static BoundHandler Of(T* receiver, void (T::*method)(Args...)) {
    BoundHandler handler;
    if (!receiver || !method) return handler;
    handler._call = [receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); };
    handler._receiver = receiver;
    static_assert(sizeof(method) <= sizeof(handler._method), "member pointer too large");
    std::memcpy(handler._method.data(), &method, sizeof(method));
    handler._typeName = typeid(T).name();
    if constexpr (requires { receiver->Life(); }) handler._owner = receiver->Life();
    return handler;
  }

  // A plain or static operation: its address is its identity.
  static BoundHandler Of(void (*function)(Args...)) {
    BoundHandler handler;
    if (!function) return handler;
    handler._call = function;
    handler._receiver = reinterpret_cast<const void*>(function);
    handler._typeName = "function";
    return handler;
  }

  // Any callable under a caller-chosen identity (for example the object that keeps the handler).
  static BoundHandler Of(std::function<void(Args...)> call, const void* identity,
                         platform::Lifetime owner = {}) {
    BoundHandler handler;
    if (!call) return handler;
    handler._call = std::move(call);
    handler._receiver = identity;
    handler._owner = owner;
    handler._typeName = "callable";
    return handler;
  }

  explicit operator bool() const { return static_cast<bool>(_call); }
  // False once the engine object it is bound to has been destroyed.
  bool Alive() const { return _owner.Alive(); }
  const char* TypeName() const { return _typeName; }

  void operator()(Args... args) const {
    if (_call && Alive()) _call(std::forward<Args>(args)...);
  }

  bool operator==(const BoundHandler& other) const {
    return _receiver == other._receiver && _method == other._method &&
           static_cast<bool>(_call) == static_cast<bool>(other._call);
  }

 private:
  std::function<void(Args...)> _call;
  const void* _receiver = nullptr;
  std::array<char, 2 * sizeof(void*)> _method{};
  platform::Lifetime _owner;
  const char* _typeName = "null";
};

}  // namespace util
