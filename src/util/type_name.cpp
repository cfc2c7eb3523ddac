#include "util/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace util {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string_view raw = status == 0 && demangled ? demangled.get() : type.name();
  std::string name;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
      name += '.';
      ++i;
    } else {
      name += raw[i];
    }
  }
  return name;
}

std::string ShortTypeName(const std::type_info& type) {
  std::string name = FullTypeName(type);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace util
