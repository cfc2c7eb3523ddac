#pragma once
// The debug-log facade of the system's classes; callers put their class tag in front.
#include <string_view>

namespace Velnora {

class LogUtility {
 public:
  static LogUtility instance;
  void Log(std::string_view text) const;
  // Kept for callers that report errors through the facade; it writes nothing.
  void LogError(std::string_view) const {}
};

}  // namespace Velnora
