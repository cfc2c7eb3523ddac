#pragma once
// Readable type names for the objects the single-instance holders create ("Velnora.ToolUtil.TipsView").
#include <string>
#include <typeinfo>

namespace util {

// The namespace-qualified name with "." between the parts.
std::string FullTypeName(const std::type_info& type);
// The last part only ("TipsView").
std::string ShortTypeName(const std::type_info& type);

}  // namespace util
